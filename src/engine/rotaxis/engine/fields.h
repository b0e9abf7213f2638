#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rotaxis/animation.h"
#include "rotaxis/turn_player.h"

namespace rotaxis {

class SceneView;
struct StartScene;


// The control panel's edit fields, in the order of the table below: the
// corners A to D and A' to D' (x, y, z each), the viewing angles, the visible
// window, the axis points P and Q.
enum class Field {
    A1, A2, A3, B1, B2, B3, C1, C2, C3, D1, D2, D3,
    Ac1, Ac2, Ac3, Bc1, Bc2, Bc3, Cc1, Cc2, Cc3, Dc1, Dc2, Dc3,
    Alfa, Beta, X1, X2, Y1, Y2,
    P1, P2, P3, Q1, Q2, Q3,
};
inline constexpr int kFieldCount = static_cast<int>(Field::Q3) + 1;

struct EditField {
    Field field;
    const char* name;  // object name, and NAME in --set NAME=TEXT
    int left, top, width;
    const char* initialText;
    const char* group;    // the point whose coordinate it holds, or null
    const char* meaning;  // the coordinate ("x") of the group's point, or the whole meaning
};

// What a field holds, in a few words: "corner A′, z", "vertical viewing
// angle, degrees above the xy plane".
std::string MeaningOf(const EditField& field);
// The name a screen reader gives the field: "Corner A′, z", "Horizontal
// viewing angle, degrees".
std::string AccessibleNameOf(const EditField& field);
// What a screen reader says of the field besides its name: its meaning and
// unit, or, for the computed Y2, how it is computed.
std::string AccessibleDescriptionOf(const EditField& field);

inline constexpr int kEditHeight = 21;

// The one description of every edit field: the panel builds its fields from
// it, and the command line and the headless render read it.
extern const std::array<EditField, kFieldCount> kEditFields;

inline const EditField& Describe(Field field) { return kEditFields[static_cast<size_t>(field)]; }
std::optional<Field> FieldNamed(std::string_view name);
// EditY2 is computed from the others; every other field takes input.
inline bool IsInputField(Field field) { return field != Field::Y2; }
// Leaving one of these recomputes Y2.
inline bool IsScaleField(Field field) { return field == Field::X1 || field == Field::X2 || field == Field::Y1; }

// What the fields read, one UTF-8 text each, indexed by Field.
using FieldTexts = std::array<std::string, kFieldCount>;
FieldTexts InitialFieldTexts();

// The field as a list of fields names it: "P z", "A′ x", "Alfa", "X1".
std::string ShortNameOf(const EditField& field);

// How the texts become numbers: by the program's rules, which read every
// text, or by strict input, which takes only a number (after trimming the
// blanks around it) and reads a decimal comma and the minus sign U+2212 as
// the point and "-".
enum class InputReading { Program, Strict };

// The texts as the reading hands them to the program's rules: as they are,
// or, under strict input, trimmed, with each comma a point and each U+2212
// a "-".
FieldTexts TextsAsRead(const FieldTexts& texts, InputReading reading);
// One text as strict input hands it on: "−1,5 " as "-1.5".
std::string StrictlyRead(std::string_view text);

// Under strict input, why the first input field whose text is not a number
// stops a Start, as its error box says it: "P z: '-15 x' is not a number";
// empty when every field holds a number.
std::string RefusedByStrictInput(const FieldTexts& texts);
// The same for one field.
std::string RefusedByStrictInput(const FieldTexts& texts, Field field);
// What a screen reader says of a field that strict input refuses, from
// that refusal.
std::string RefusedFieldDescription(const std::string& refusal);

// An input field whose text is not a plain number as it stands, and what
// the reading makes of it.
struct LooseText {
    enum class Outcome { ReadAs, NotANumber, BeyondRange };
    Field field;
    std::string text;
    Outcome outcome;
    double readAs = 0;  // for ReadAs
};
// Every such field, in the table's order.
std::vector<LooseText> LooseTexts(const FieldTexts& texts, InputReading reading);
// "P z: '-15 ' read as 15", "P z: '-15 x' is not a number".
std::string NoteOf(const LooseText& loose);

// Turning the texts into the numbers a Start works on. Each field is stored
// as soon as it is read, so a FloatingPointFault keeps the fields read before
// it.

// The visible window into the view, the angles into the scene.
void ReadSetting(const FieldTexts& texts, rotaxis::SceneView& view, rotaxis::StartScene& scene);
// The eight corners (w = 1) and P and Q into the scene.
void ReadBox(const FieldTexts& texts, rotaxis::StartScene& scene);
// X1, X2 and Y1 into the view, and Y2 such that one unit has the same length
// in pixels along both axes of a W x H picture. Returns Y2's text.
std::string ReadEqualScale(const FieldTexts& texts, rotaxis::SceneView& view, int W, int H);
// The same, as opening a lesson writes Y2: where X1, X2 and Y1 hold their
// initial texts and the top comes out as Y2's initial number, Y2 gets its
// initial text back, as the program starts with it.
std::string ReadEqualScaleOfLesson(const FieldTexts& texts, rotaxis::SceneView& view, int W, int H);

// The Start of the texts played at once, without a clock: the visible
// window and the angles read, then the box once the view is set up, and the
// turn to its end or to where frame `endAt` waits; `whileWaiting(frame)` as
// each frame begins to wait. A fault ends it as it ends a Start.
template <typename WhileWaiting>
void PlayFieldsWithoutWaiting(const FieldTexts& texts, rotaxis::SceneView& view, rotaxis::StartScene& scene, int endAt,
                              WhileWaiting&& whileWaiting) {
    ReadSetting(texts, view, scene);
    rotaxis::PlayWithoutWaiting(
        view, scene, [&texts](rotaxis::StartScene& read) { ReadBox(texts, read); }, endAt, whileWaiting);
}

inline void PlayFieldsWithoutWaiting(const FieldTexts& texts, rotaxis::SceneView& view, rotaxis::StartScene& scene,
                                     int endAt = rotaxis::kFrameCount + 1) {
    PlayFieldsWithoutWaiting(texts, view, scene, endAt, [](int) {});
}

}  // namespace rotaxis
