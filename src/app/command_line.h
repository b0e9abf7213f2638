#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "fields.h"
#include "lesson_file.h"
#include "presentation_export.h"
#include "rotaxis/start_scene.h"

// What the command line asks for. Without arguments the program opens its
// windows, with a lesson file as its one argument it opens them on that
// lesson; --render plays one Start without any window and writes the
// picture, --animate writes the turn as an animated GIF.
struct CommandLine {
    enum class Action { OpenWindows, Render, Animate, Matrices, Help, Version, Invalid };
    enum class Format { Text, Latex, Json };

    Action action = Action::OpenWindows;
    QString outputFile;
    // The lesson given, or the initial values, with --set, --speed,
    // --projection and --eye-distance applied over it.
    Lesson lesson;
    bool lessonGiven = false;
    bool scaleFieldSet = false;  // --set gave EditX1, EditX2 or EditY1
    bool robustAxis = false;     // --robust-axis: phi and theta by atan2
    double handAngleDegrees = 3.6;  // --angle, for --matrices
    Format format = Format::Text;   // --format, for --matrices
    // For --render: the file's format (--format, or the name's extension),
    // the style and its choices, and the size (the style's own unless given).
    DrawingFormat drawingFormat = DrawingFormat::Png;
    PresentationLook look{rotaxis::OutlineStyle::Plain};
    std::optional<QSize> size;
    QString error;               // one line naming what is wrong, for Action::Invalid
};

// The program's own arguments, argv[0] included, as the process got them:
// text that is not UTF-8 is refused rather than read as another name.
CommandLine ParseCommandLine(int argc, const char* const argv[]);
CommandLine ParseCommandLine(const QStringList& arguments);

QString CommandLineHelp();

// The eye distance that a text gives, or why it cannot be one: the central
// and spherical projections need a finite number above 1.
struct EyeDistanceReading {
    double distance = 0;
    QString problem;  // empty when the distance is good
};
EyeDistanceReading ReadEyeDistance(const QString& text);

// What each exit status of the program means.
QString ExitStatusTable();
