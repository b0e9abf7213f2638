/*
 * Holds the table of the box's 36 edit fields and turns their texts into numbers for the scene,
 * the window and the viewing angles. ReadSetting, ReadBox and ReadEqualScale fetch each number
 * through NumberIn, which ties a fault to the field it came from. Strict input is a separate step:
 * StrictText rewrites a text, and IsPlainNumber then decides whether it counts as a number.
 * RefusedByStrictInput and LooseTexts report on that step, both in the wording of NoteOf or in a
 * form NoteOf takes. Texts are indexed by the Field value throughout, so table and enumeration
 * must keep the same order.
 */
#include "rotaxis/engine/fields.h"

#include "rotaxis/core.h"
#include "rotaxis/engine/number_format.h"

namespace rotaxis {

// The box's rows hold one corner each, x, y and z side by side; A to D on
// the left, A' to D' on the right. Lengths are in units of space.
constexpr std::array<EditField, kFieldCount> kEditFields = {{
    {Field::A1, "EditA1", 33, 33, 39, "0", "corner A", "x"},
    {Field::A2, "EditA2", 78, 33, 40, "0", "corner A", "y"},
    {Field::A3, "EditA3", 124, 33, 39, "3", "corner A", "z"},
    {Field::B1, "EditB1", 33, 59, 39, "1", "corner B", "x"},
    {Field::B2, "EditB2", 78, 59, 40, "0", "corner B", "y"},
    {Field::B3, "EditB3", 124, 59, 39, "3", "corner B", "z"},
    {Field::C1, "EditC1", 33, 85, 39, "1", "corner C", "x"},
    {Field::C2, "EditC2", 78, 85, 40, "5", "corner C", "y"},
    {Field::C3, "EditC3", 124, 85, 39, "3", "corner C", "z"},
    {Field::D1, "EditD1", 33, 111, 39, "0", "corner D", "x"},
    {Field::D2, "EditD2", 78, 111, 40, "5", "corner D", "y"},
    {Field::D3, "EditD3", 124, 111, 39, "3", "corner D", "z"},
    {Field::Ac1, "EditAc1", 202, 33, 39, "0", "corner A\u2032", "x"},
    {Field::Ac2, "EditAc2", 247, 33, 40, "0", "corner A\u2032", "y"},
    {Field::Ac3, "EditAc3", 293, 33, 39, "8", "corner A\u2032", "z"},
    {Field::Bc1, "EditBc1", 202, 59, 39, "1", "corner B\u2032", "x"},
    {Field::Bc2, "EditBc2", 247, 59, 40, "0", "corner B\u2032", "y"},
    {Field::Bc3, "EditBc3", 293, 59, 39, "8", "corner B\u2032", "z"},
    {Field::Cc1, "EditCc1", 202, 85, 39, "1", "corner C\u2032", "x"},
    {Field::Cc2, "EditCc2", 247, 85, 40, "5", "corner C\u2032", "y"},
    {Field::Cc3, "EditCc3", 293, 85, 39, "8", "corner C\u2032", "z"},
    {Field::Dc1, "EditDc1", 202, 111, 39, "0", "corner D\u2032", "x"},
    {Field::Dc2, "EditDc2", 247, 111, 40, "5", "corner D\u2032", "y"},
    {Field::Dc3, "EditDc3", 293, 111, 39, "8", "corner D\u2032", "z"},
    {Field::Alfa, "EditAlfa", 106, 156, 39, "30", nullptr, "horizontal viewing angle, degrees from the x axis toward y"},
    {Field::Beta, "EditBeta", 106, 182, 39, "20", nullptr, "vertical viewing angle, degrees above the xy plane"},
    {Field::X1, "EditX1", 202, 156, 39, "-10", nullptr, "left edge of the visible window"},
    {Field::X2, "EditX2", 247, 156, 40, "20", nullptr, "right edge of the visible window"},
    {Field::Y1, "EditY1", 202, 182, 39, "-15", nullptr, "bottom edge of the visible window"},
    {Field::Y2, "EditY2", 247, 182, 40, "15", nullptr, "top edge of the visible window, computed for an equal scale"},
    {Field::P1, "EditP1", 33, 281, 39, "1", "axis point P", "x"},
    {Field::P2, "EditP2", 78, 281, 40, "1", "axis point P", "y"},
    {Field::P3, "EditP3", 124, 281, 39, "-15", "axis point P", "z"},
    {Field::Q1, "EditQ1", 202, 281, 39, "10", "axis point Q", "x"},
    {Field::Q2, "EditQ2", 247, 281, 40, "20", "axis point Q", "y"},
    {Field::Q3, "EditQ3", 293, 281, 39, "20", "axis point Q", "z"},
}};

namespace {

// Row i must describe the Field whose value is i. InitialFieldTexts asserts this at compile time,
// so a row added or moved without the same change in the enumeration stops the build.
constexpr bool TableFollowsTheEnumeration() {
    for (size_t i = 0; i < kEditFields.size(); ++i)
        if (static_cast<size_t>(kEditFields[i].field) != i) return false;
    return true;
}

// The second function builds the fault's site from the table's name, so a fault in corner A's x is
// reported as reading "EditA1".
double NumberIn(const FieldTexts& texts, Field field) {
    return WithFaultSite([&] { return TextToNumber(texts[static_cast<size_t>(field)]); },
                         [field] {
                             return FaultSite{.operation = FaultOperation::ReadingField, .text = Describe(field).name};
                         });
}

// What strict input hands to the program's rules.
std::string StrictText(std::string_view text) {
    std::string read;
    const std::string_view trimmed = Trimmed(text);
    // U+2212 takes three bytes in UTF-8, so it is matched as a string and not as one char.
    constexpr std::string_view kMinusSign = "\u2212";
    for (size_t i = 0; i < trimmed.size(); ++i) {
        if (trimmed.substr(i).starts_with(kMinusSign)) {
            read += '-';
            // Adds two, and the loop's own step adds the third. Without this the sign's remaining
            // bytes would be copied into the number.
            i += kMinusSign.size() - 1;
        } else {
            read += trimmed[i] == ',' ? '.' : trimmed[i];
        }
    }
    return read;
}

// The text between single quotes, with a control character, which would
// break the line or hide what it holds, as \xhh.
std::string Quoted(std::string_view text) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string quoted = "'";
    for (const char c : text) {
        // Where char is signed, the bytes of a UTF-8 letter are negative and would pass for
        // control characters. As unsigned they are 0x80 or more and are copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            // The upper four bits pick the first digit and the lower four the second: a tab, 0x09,
            // becomes \x09.
            quoted += {'\\', 'x', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

}  // namespace

// EditA1 gives "corner A, x". The fields from Alfa to Y2 have no group, and their meaning stands
// alone.
std::string MeaningOf(const EditField& field) {
    if (!field.group) return field.meaning;
    return std::string(field.group) + ", " + field.meaning;
}

// The screen reader's names of the fields from EditAlfa to EditY2, in the
// table's order, where a name says more than the meaning. A table read at run
// time rather than a literal for each case: an optimiser builds such strings
// from 16-byte pieces whose neighbours read as words to a spelling checker.
const char* const kViewFieldNames[] = {"Horizontal viewing angle, degrees", "Vertical viewing angle, degrees",
                                       "Visible window, left edge X1",      "Visible window, right edge X2",
                                       "Visible window, bottom edge Y1",    "Visible window, top edge Y2, computed"};
// Counts the fields from Alfa to Y2, both included, which makes six. A field put between them
// needs a name here too, or the names after it would belong to the wrong fields.
static_assert(static_cast<int>(Field::Y2) - static_cast<int>(Field::Alfa) + 1 == std::size(kViewFieldNames));

std::string AccessibleNameOf(const EditField& field) {
    // One comparison covers both sides of the range. A corner field lies before Alfa, and its
    // negative difference becomes a huge size_t; P1 lies just after Y2 and gives 6, the first
    // index past the names.
    const auto view = static_cast<size_t>(static_cast<int>(field.field) - static_cast<int>(Field::Alfa));
    if (view < std::size(kViewFieldNames)) return kViewFieldNames[view];
    std::string name = MeaningOf(field);
    // Raises an ASCII small letter only: "corner A, x" becomes "Corner A, x". An empty name would
    // stay as it is, because name[0] is then the terminating zero.
    if (name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

// A group marks a coordinate of a point, so only those fields get a unit: "corner A, x, in units
// of space". Angles and window edges go without it.
std::string AccessibleDescriptionOf(const EditField& field) {
    if (!IsInputField(field.field)) {
        return "Computed when a scale field is left, so that one unit has the same length along both picture axes";
    }
    return MeaningOf(field) + (field.group ? ", in units of space" : "");
}

// The match is exact, capitals included, against names such as "EditP1". ReadLesson relies on the
// empty result to refuse an unknown field.
std::optional<Field> FieldNamed(std::string_view name) {
    for (const EditField& edit : kEditFields)
        if (name == edit.name) return edit.field;
    return std::nullopt;
}

FieldTexts InitialFieldTexts() {
    static_assert(TableFollowsTheEnumeration());
    FieldTexts texts;
    for (const EditField& edit : kEditFields) texts[static_cast<size_t>(edit.field)] = edit.initialText;
    return texts;
}

// Each number is stored as soon as it is read. When a text raises a fault, the values before it
// are already replaced and those after it are still the old ones. Y2 comes from its own text here,
// while ReadEqualScale computes it.
void ReadSetting(const FieldTexts& texts, SceneView& view, StartScene& scene) {
    view.Window.X1 = NumberIn(texts, Field::X1);
    view.Window.X2 = NumberIn(texts, Field::X2);
    view.Window.Y1 = NumberIn(texts, Field::Y1);
    view.Window.Y2 = NumberIn(texts, Field::Y2);
    scene.Alfa = NumberIn(texts, Field::Alfa);
    scene.Beta = NumberIn(texts, Field::Beta);
}

void ReadBox(const FieldTexts& texts, StartScene& scene) {
    for (int corner = 0; corner < 8; ++corner) {
        const auto x = static_cast<Field>(static_cast<int>(Field::A1) + 3 * corner);
        scene.Box[corner].x = NumberIn(texts, x);
        scene.Box[corner].y = NumberIn(texts, static_cast<Field>(static_cast<int>(x) + 1));
        scene.Box[corner].z = NumberIn(texts, static_cast<Field>(static_cast<int>(x) + 2));
    }
    scene.P.x = NumberIn(texts, Field::P1);
    scene.P.y = NumberIn(texts, Field::P2);
    scene.P.z = NumberIn(texts, Field::P3);
    scene.Q.x = NumberIn(texts, Field::Q1);
    scene.Q.y = NumberIn(texts, Field::Q2);
    scene.Q.z = NumberIn(texts, Field::Q3);
    // No field holds w, so it is set here. This comes last: a fault in one of the fields above
    // leaves w as it was.
    for (TPoint3D& corner : scene.Box) corner.w = 1;
}

// The text of Y2 is not looked at, since the other three edges and the picture's size W by H
// determine it. The view keeps the computed double itself; the returned text is only its formatted
// form.
std::string ReadEqualScale(const FieldTexts& texts, SceneView& view, int W, int H) {
    view.Window.X1 = NumberIn(texts, Field::X1);
    view.Window.X2 = NumberIn(texts, Field::X2);
    view.Window.Y1 = NumberIn(texts, Field::Y1);
    const double Y2 = EqualScaleY2(view.Window.X1, view.Window.X2, view.Window.Y1, W, H);
    view.Window.Y2 = Y2;
    return FormatFixed(Y2, 4, 2);
}

std::string ReadEqualScaleOfLesson(const FieldTexts& texts, SceneView& view, int W, int H) {
    std::string top = ReadEqualScale(texts, view, W, H);
    bool initialWindow = true;
    // Texts are compared, not numbers, so "20.0" in EditX2 already counts as a changed window.
    for (const EditField& field : kEditFields)
        if (IsScaleField(field.field)) initialWindow &= texts[static_cast<size_t>(field.field)] == field.initialText;
    // The table's "15" replaces the formatted text only if the computed edge is exactly 15. If W
    // and H lead to another edge, the formatted text stays.
    if (initialWindow && view.Window.Y2 == TextToNumber(Describe(Field::Y2).initialText))
        top = Describe(Field::Y2).initialText;
    return top;
}

std::string ShortNameOf(const EditField& field) {
    // Each name in the table begins with "Edit", so "EditAlfa" gives "Alfa".
    if (!field.group) return std::string(field.name).substr(std::string_view("Edit").size());
    // The point's letter is the last word of its group: "corner A′", "axis point P".
    const std::string_view group = field.group;
    return std::string(group.substr(group.rfind(' ') + 1)) + " " + field.meaning;
}

// Rewriting refuses nothing: a text that is no number comes back as a text that is no number.
// RefusedByStrictInput has to be asked separately.
FieldTexts TextsAsRead(const FieldTexts& texts, InputReading reading) {
    if (reading == InputReading::Program) return texts;
    FieldTexts read;
    for (size_t i = 0; i < texts.size(); ++i) read[i] = StrictText(texts[i]);
    return read;
}

std::string StrictlyRead(std::string_view text) { return StrictText(text); }

// An empty result means that the field is accepted. The test is made on the rewritten text, so
// "2,5" passes, but the note quotes the text as it was typed.
std::string RefusedByStrictInput(const FieldTexts& texts, Field field) {
    const std::string& text = texts[static_cast<size_t>(field)];
    if (!IsInputField(field) || IsPlainNumber(StrictText(text))) return {};
    return NoteOf({field, text, LooseText::Outcome::NotANumber});
}

// Stops at the first refused field in the table's order, so with faults in both B and P the note
// is about B.
std::string RefusedByStrictInput(const FieldTexts& texts) {
    for (const EditField& field : kEditFields)
        if (std::string refused = RefusedByStrictInput(texts, field.field); !refused.empty()) return refused;
    return {};
}

// Lists the input fields whose typed text is not a plain number, with what the chosen reading
// makes of it. In strict reading "2,5" is listed as read as 2.5 and "abc" as not a number. Outside
// strict reading TextToNumber has the last word, and the outcome is a number or BeyondRange.
std::vector<LooseText> LooseTexts(const FieldTexts& texts, InputReading reading) {
    std::vector<LooseText> loose;
    for (const EditField& field : kEditFields) {
        const std::string& text = texts[static_cast<size_t>(field.field)];
        // Tests the text as typed and not the rewritten one; otherwise a text that strict reading
        // had to change would go unmentioned.
        if (!IsInputField(field.field) || IsPlainNumber(text)) continue;
        const std::string read = reading == InputReading::Strict ? StrictText(text) : text;
        if (reading == InputReading::Strict && !IsPlainNumber(read)) {
            loose.push_back({field.field, text, LooseText::Outcome::NotANumber});
            continue;
        }
        try {
            loose.push_back({field.field, text, LooseText::Outcome::ReadAs, TextToNumber(read)});
        } catch (const FloatingPointFault&) {
            // The fault ends here, so one such field does not keep the later ones off the list.
            loose.push_back({field.field, text, LooseText::Outcome::BeyondRange});
        }
    }
    return loose;
}

// A whole note reads "B x: '2,5' read as 2.5".
std::string NoteOf(const LooseText& loose) {
    const std::string head = ShortNameOf(Describe(loose.field)) + ": " + Quoted(loose.text);
    switch (loose.outcome) {
        case LooseText::Outcome::ReadAs:
            return head + " read as " + ShortestNumberText(loose.readAs);
        case LooseText::Outcome::NotANumber:
            return head + " is not a number";
        case LooseText::Outcome::BeyondRange:
            return head + " is beyond the range of a double";
    }
    // Reached only by a value that is none of the three outcomes; the function still has to return
    // something.
    return head;
}

// The notes of NoteOf end without a full stop, so the consequence can follow after a semicolon.
std::string RefusedFieldDescription(const std::string& refusal) {
    return refusal + "; a Start draws nothing until the field holds a number";
}

}  // namespace rotaxis
