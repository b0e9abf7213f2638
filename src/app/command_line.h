#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "fields.h"
#include "rotaxis/start_drawing.h"

// What the command line asks for. Without arguments the program opens its
// windows; --render plays one Start without showing any and writes the picture.
struct CommandLine {
    enum class Action { OpenWindows, Render, Help, Invalid };

    Action action = Action::OpenWindows;
    QString pictureFile;
    QList<QPair<Field, QString>> fieldTexts;  // in the order given
    int speed = 1;  // accepted for the track bar's sake; the picture is the same at every speed
    rotaxis::Projection projection = rotaxis::Projection::Parallel;
    double eyeDistance = rotaxis::kDefaultEyeDistance;
    QString error;  // one line naming what is wrong, for Action::Invalid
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
