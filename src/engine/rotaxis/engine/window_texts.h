#pragma once

#include <string>

namespace rotaxis {

// The texts of the windows that the desktop and the page both show, and the
// page's own: titles, labels, buttons and what a screen reader hears. The
// desktop names each by its enumerator; the page by its key, from the JSON
// of WindowTextsJson. UTF-8.
enum class WindowText {
    ControlPanelTitle,
    StartDescription,
    ExitDescription,
    SpeedName,
    SpeedDescription,
    ViewName,
    PictureName,
    ViewToolbarName,
    ProgramEnded,
    StartAgain,
    Ok,
    Cancel,
    Close,
    EyeDistanceTitle,
    MatricesTitle,
    HandAngleBefore,
    HandAngleAfter,
    HandAngleName,
    HandAngleDescription,
    FullPrecision,
    FullPrecisionDescription,
    Atan2Caption,
    Atan2Name,
    Atan2Description,
    CopyEverything,
    CopyAsLatex,
    LargerText,
    SmallerText,
    CopiedTextName,
    MatricesTextName,
    MatricesTextDescription,
    AboutLessonTitle,
    DescriptionName,
    DescriptionDescription,
    DocumentsName,
    LessonLinkName,
    CopyLink,
    PresentationTitle,
    ClosePresentation,
    PracticeTitle,
    PracticeKeyQuestion,
    PracticeCheck,
    PracticeReveal,
    PracticeCopy,
    PracticeKeyName,
    PracticeTasksName,
    PracticeCheckDescription,
    PracticeRevealDescription,
    PracticeCopyDescription,
    PracticeScoreName,
};

// The last of the table, for counting it.
inline constexpr WindowText kLastWindowText = WindowText::PracticeScoreName;

const char* TextOf(WindowText text);

// Every text of the table as one JSON object, key to text.
std::string WindowTextsJson();

// The control panel: its place and size with the frame, its static texts
// and buttons at their designed places, and the speed track bar's.
inline constexpr int kPanelLeft = 39, kPanelTop = 121, kPanelWidth = 360, kPanelHeight = 355;

struct PanelLabel {
    const char* name;
    const char* text;
    int left, top, width, height;
    int pixelHeight;  // the characters' height
};

inline constexpr PanelLabel kPanelLabels[] = {
    // Group "Box": one row per corner, x, y and z side by side.
    {"StaticText4", "Box", 39, 7, 27, 20, 15},
    {"StaticText1", "A =", 7, 33, 23, 20, 15},
    {"StaticText3", "B =", 7, 59, 23, 20, 15},
    {"StaticText5", "C =", 7, 85, 23, 20, 15},
    {"StaticText6", "D =", 7, 111, 24, 20, 15},
    {"StaticText2", "A' =", 169, 33, 26, 20, 15},
    {"StaticText7", "B' =", 169, 59, 26, 20, 15},
    {"StaticText8", "C' =", 169, 85, 26, 20, 15},
    {"StaticText9", "D' =", 169, 111, 27, 20, 15},
    // Viewing angles and scale.
    {"StaticText10", "Viewing Angles", 33, 137, 96, 20, 15},
    {"StaticText11", "Horizont. angle", 7, 156, 93, 20, 15},
    {"StaticText12", "Vertical angle", 7, 182, 86, 20, 15},
    {"StaticText14", "Scale", 202, 137, 39, 20, 15},
    {"StaticText15", "x =", 169, 156, 20, 20, 15},
    {"StaticText16", "y =", 169, 182, 21, 20, 15},
    // Speed: the left end ("max") is the fastest.
    {"StaticText17", "Speed", 168, 216, 45, 20, 13},
    {"StaticText22", "max", 112, 240, 23, 17, 10},
    {"StaticText23", "min", 264, 240, 20, 17, 10},
    // Group "Rot. axis".
    {"StaticText13", "Rot. axis", 9, 247, 55, 20, 15},
    {"StaticText18", "P=", 0, 281, 20, 20, 15},
    {"StaticText19", "Q=", 176, 281, 21, 20, 15},
};

struct PanelButton {
    const char* name;
    const char* text;
    int left, top, width, height;
    WindowText description;
};

inline constexpr PanelButton kStartButton{"Start_Button", "Start", 293, 156, 39, 20, WindowText::StartDescription};
inline constexpr PanelButton kExitButton{"Exit_Button", "Exit", 293, 182, 39, 20, WindowText::ExitDescription};

struct PanelTrackBar {
    const char* name;
    int left, top, width, height;
    int first, last;  // the fastest and the slowest speed
};

inline constexpr PanelTrackBar kSpeedTrackBar{"TrackBar1", 137, 233, 120, 32, 1, 10};

// The panel's labels, buttons and track bar as JSON, for the page.
std::string ControlPanelJson();

}  // namespace rotaxis
