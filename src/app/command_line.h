#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// What the command line asks for. Without arguments the program opens its
// windows; --render plays one Start without showing any and writes the picture.
struct CommandLine {
    enum class Action { OpenWindows, Render, Help, Invalid };

    Action action = Action::OpenWindows;
    QString pictureFile;
    QList<QPair<QString, QString>> fieldTexts;  // object name of an edit field, its text
    int speed = 1;
    QString error;  // one line naming what is wrong, for Action::Invalid
};

// The edit fields that --set may fill.
const QStringList& SettableFields();

CommandLine ParseCommandLine(const QStringList& arguments);

QString CommandLineHelp();
