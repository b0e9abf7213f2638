#include "command_line_files.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "lesson_file.h"

namespace {

CommandLine Invalid(const QString& error) {
    CommandLine invalid;
    invalid.action = CommandLine::Action::Invalid;
    invalid.error = error.toStdString();
    return invalid;
}

// Whether the picture can be written there, found without opening anything:
// opening a pipe would take its one reader.
bool CanWrite(const QString& path) {
    const QFileInfo file(path);
    const QByteArray name = QFile::encodeName(path);
    if (file.exists()) return !file.isDir() && ::access(name.constData(), W_OK) == 0;
    const QByteArray folder = QFile::encodeName(file.absolutePath());
    return ::access(folder.constData(), W_OK | X_OK) == 0;
}

}  // namespace

CommandLine OpenFilesOf(CommandLine line) {
    using Action = CommandLine::Action;
    if (line.action == Action::Help || line.action == Action::Version || line.action == Action::Invalid) return line;
    const bool writes = line.action == Action::Render || line.action == Action::Animate;
    const QString output = QString::fromStdString(line.outputFile);
    if (writes && !CanWrite(output)) return Invalid(QString("cannot write '%1'").arg(output));
    if (line.lessonFile.empty()) return line;
    const QString path = QString::fromStdString(line.lessonFile);
    const LessonReading reading = LoadLesson(path);
    if (!reading.problem.empty()) {
        return Invalid(QString("lesson '%1': %2").arg(path, QString::fromStdString(reading.problem)));
    }
    TakeLesson(line, reading.lesson);
    return line;
}
