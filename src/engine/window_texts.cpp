/*
 * Holds the wording of the windows in one compile-time table and hands it out in two ways: singly,
 * by enumeration value, or as JSON text. The table's position is the lookup index, so a
 * compile-time check ties the row order to the enumeration. The control panel's JSON joins the
 * places and names from the panel constants with wording looked up in the same table.
 */
#include "rotaxis/engine/window_texts.h"

#include <nlohmann/json.hpp>

namespace rotaxis {
namespace {

// A row's text serves only the order check, as the lookup goes by position. Its key becomes the
// member name in WindowTextsJson, and its words are what both outputs deliver.
struct WindowTextRow {
    WindowText text;
    const char* key;
    const char* words;
};

// In the order of the enumeration, which TextOf relies on.
constexpr WindowTextRow kWindowTexts[] = {
    {WindowText::ControlPanelTitle, "controlPanelTitle", "Control panel"},
    {WindowText::StartDescription, "startDescription",
     "Draws the axes, the box and PQ, then turns the box once about PQ"},
    {WindowText::ExitDescription, "exitDescription", "Ends the program"},
    {WindowText::SpeedName, "speedName", "Speed: 1 fastest, 10 slowest"},
    {WindowText::SpeedDescription, "speedDescription",
     "The time between two steps of the turn, 20 ms for each position"},
    {WindowText::ViewName, "viewName", "3-D view"},
    {WindowText::PictureName, "pictureName", "Picture of the turn"},
    {WindowText::ViewToolbarName, "viewToolbarName", "The turn and the view"},
    {WindowText::ProgramEnded, "programEnded", "The program has ended."},
    {WindowText::StartAgain, "startAgain", "Start it again"},
    {WindowText::Ok, "ok", "OK"},
    {WindowText::Cancel, "cancel", "Cancel"},
    {WindowText::Close, "close", "Close"},
    {WindowText::EyeDistanceTitle, "eyeDistanceTitle", "Eye distance"},
    {WindowText::MatricesTitle, "matricesTitle", "Matrices"},
    {WindowText::HandAngleBefore, "handAngleBefore", "Check a turn by"},
    {WindowText::HandAngleAfter, "handAngleAfter", "degrees"},
    {WindowText::HandAngleName, "handAngleName", "Angle of the hand check, degrees"},
    {WindowText::HandAngleDescription, "handAngleDescription",
     "The box's corners are shown turned by this angle about PQ"},
    {WindowText::FullPrecision, "fullPrecision", "Full precision"},
    {WindowText::FullPrecisionDescription, "fullPrecisionDescription",
     "Numbers in full: 17 significant digits, matrices with 9 decimals, instead of 6 decimals"},
    {WindowText::Atan2Caption, "atan2Caption", "Find \u03c6 and \u03b8 with atan2 (every axis but P = Q)"},
    {WindowText::Atan2Name, "atan2Name", "Find phi and theta with atan2"},
    {WindowText::Atan2Description, "atan2Description", "Start then turns every axis but P = Q"},
    {WindowText::CopyEverything, "copyEverything", "Copy everything"},
    {WindowText::CopyAsLatex, "copyAsLatex", "Copy as LaTeX"},
    {WindowText::LargerText, "largerText", "Larger text"},
    {WindowText::SmallerText, "smallerText", "Smaller text"},
    {WindowText::CopiedTextName, "copiedTextName", "Text to copy"},
    {WindowText::MatricesTextName, "matricesTextName", "How the turn is composed"},
    {WindowText::MatricesTextDescription, "matricesTextDescription",
     "The axis, the angles, the seven factors, M, the check and the latest fault"},
    {WindowText::AboutLessonTitle, "aboutLessonTitle", "About this lesson"},
    {WindowText::DescriptionName, "descriptionName", "What the lesson is about"},
    {WindowText::DescriptionDescription, "descriptionDescription",
     "Its first line heads the Presentation's legend"},
    {WindowText::DocumentsName, "documentsName", "Documents"},
    {WindowText::LessonLinkName, "lessonLinkName", "Link to this lesson"},
    {WindowText::CopyLink, "copyLink", "Copy link to this lesson"},
    {WindowText::PresentationTitle, "presentationTitle", "Presentation"},
    {WindowText::ClosePresentation, "closePresentation", "Close the Presentation"},
    {WindowText::PracticeTitle, "practiceTitle", "Practice"},
    {WindowText::PracticeKeyQuestion, "practiceKeyQuestion",
     "Your key, a number or your name, for an axis of your own (leave it empty for the lesson's):"},
    {WindowText::PracticeCheck, "practiceCheck", "Check"},
    {WindowText::PracticeReveal, "practiceReveal", "Reveal"},
    {WindowText::PracticeCopy, "practiceCopy", "Copy"},
    {WindowText::PracticeKeyName, "practiceKeyName", "Your key"},
    {WindowText::PracticeTasksName, "practiceTasksName", "The tasks"},
    {WindowText::PracticeCheckDescription, "practiceCheckDescription",
     "Checks every answer typed, names a typical mistake and gives the score and a code for your teacher"},
    {WindowText::PracticeRevealDescription, "practiceRevealDescription", "Fills every field with its answer"},
    {WindowText::PracticeCopyDescription, "practiceCopyDescription", "Copies the code for your teacher"},
    {WindowText::PracticeScoreName, "practiceScoreName", "Score and code for your teacher"},
};

// Counts the rows from 0 and compares each enumerator with its position. If the row at position 3
// held the enumerator of value 4, the comparison 4 != 3 would end the check with false.
constexpr bool InOrder() {
    int expected = 0;
    for (const WindowTextRow& row : kWindowTexts)
        if (static_cast<int>(row.text) != expected++) return false;
    // The loop alone would accept a table cut short, since the rows that remain still match. With
    // the last row gone, expected stops at kLastWindowText, one less than is needed here. This
    // relies on kLastWindowText naming the final enumerator, so it has to move along when a text
    // is added at the end.
    return expected == static_cast<int>(kLastWindowText) + 1;
}
// Makes a misplaced or forgotten row a build error, which is why TextOf can index the table
// without searching it.
static_assert(InOrder(), "one row for each text, in the enumeration's order");

// The pairs each start with a string, so the library builds an object from them and not an array
// of arrays. Callers add their own members to the object returned.
nlohmann::json Place(int left, int top, int width, int height) {
    return {{"left", left}, {"top", top}, {"width", width}, {"height", height}};
}

nlohmann::json ButtonJson(const PanelButton& button) {
    nlohmann::json json = Place(button.left, button.top, button.width, button.height);
    json["name"] = button.name;
    json["text"] = button.text;
    // A button carries its description as a WindowText, unlike its name and text, so the words
    // have to be looked up.
    json["description"] = TextOf(button.description);
    return json;
}

}  // namespace

// The value must be one of the enumeration's, because it is used as the index as it is. The
// pointer leads to a string literal: it stays valid for the whole run and is not the caller's to
// free.
const char* TextOf(WindowText text) { return kWindowTexts[static_cast<size_t>(text)].words; }

// Keys have to be unique: a second row with the same key would replace the first one's words, and
// InOrder looks only at the enumerators. The library's default object sorts its members by key, so
// the output does not follow the table's order.
std::string WindowTextsJson() {
    nlohmann::json json = nlohmann::json::object();
    for (const WindowTextRow& row : kWindowTexts) json[row.key] = row.words;
    return json.dump();
}

std::string ControlPanelJson() {
    // Starting from an explicit array makes an empty list come out as [] instead of null.
    nlohmann::json labels = nlohmann::json::array();
    for (const PanelLabel& label : kPanelLabels) {
        nlohmann::json json = Place(label.left, label.top, label.width, label.height);
        json["name"] = label.name;
        json["text"] = label.text;
        json["pixelHeight"] = label.pixelHeight;
        labels.push_back(std::move(json));
    }
    // The speed bar has no text of its own to show, so it gets its range and two looked-up
    // wordings, where a button gets name, text and description from ButtonJson.
    nlohmann::json speed = Place(kSpeedTrackBar.left, kSpeedTrackBar.top, kSpeedTrackBar.width, kSpeedTrackBar.height);
    speed["name"] = kSpeedTrackBar.name;
    speed["first"] = kSpeedTrackBar.first;
    speed["last"] = kSpeedTrackBar.last;
    speed["accessibleName"] = TextOf(WindowText::SpeedName);
    speed["description"] = TextOf(WindowText::SpeedDescription);
    return nlohmann::json{{"title", TextOf(WindowText::ControlPanelTitle)},
                          {"labels", labels},
                          {"start", ButtonJson(kStartButton)},
                          {"exit", ButtonJson(kExitButton)},
                          {"speed", speed}}
        .dump();
}

}  // namespace rotaxis
