#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "fields.h"

// What the command line asks for. Without arguments the program opens its
// windows; --render plays one Start without showing any and writes the picture.
struct CommandLine {
    enum class Action { OpenWindows, Render, Help, Invalid };

    Action action = Action::OpenWindows;
    QString pictureFile;
    QList<QPair<Field, QString>> fieldTexts;  // in the order given
    int speed = 1;  // accepted for the track bar's sake; the picture is the same at every speed
    QString error;  // one line naming what is wrong, for Action::Invalid
};

// The program's own arguments, argv[0] included, as the process got them:
// text that is not UTF-8 is refused rather than read as another name.
CommandLine ParseCommandLine(int argc, const char* const argv[]);
CommandLine ParseCommandLine(const QStringList& arguments);

QString CommandLineHelp();
// What each exit status of the program means.
QString ExitStatusTable();
