/*
 * Does the file work that a parsed command line asks for. OpenFilesOf reads the lesson and then
 * the answers into the line, OutputProblem tests the output path beforehand, and the two Write
 * functions hand their bytes to WriteOutputFile, which turns a failure into a message and exit
 * code 1.
 */
#include "command_line_files.h"

#include <errno.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "exact_text.h"
#include "file_output.h"
#include "lesson_file.h"

using namespace rotaxis;

namespace {

CommandLine Invalid(const QString& error) {
    CommandLine invalid;
    invalid.action = CommandLine::Action::Invalid;
    invalid.error = error.toStdString();
    return invalid;
}

}  // namespace

QString OutputProblem(const CommandLine& line) {
    // Looked at without opening anything: opening a pipe would take its one
    // reader.
    const QString path = FileOnDisk(ExactText(line.outputFile));
    const QFileInfo file(path);
    const QByteArray name = QFile::encodeName(path);
    // An existing file needs only its own write permission. The folder test comes first because
    // access can grant W_OK on a folder too.
    if (file.exists()) {
        if (file.isDir()) return qt_error_string(EISDIR);
        return ::access(name.constData(), W_OK) == 0 ? QString() : qt_error_string(errno);
    }
    // Creating a file takes both write and search permission on its folder; a missing folder fails
    // here as well, with its own errno.
    const QByteArray folder = QFile::encodeName(file.absolutePath());
    return ::access(folder.constData(), W_OK | X_OK) == 0 ? QString() : qt_error_string(errno);
}

CommandLine OpenFilesOf(CommandLine line) {
    using Action = CommandLine::Action;
    if (line.action == Action::Help || line.action == Action::Version || line.action == Action::Invalid) return line;
    if (!line.lessonFile.empty()) {
        const QString path = ExactText(line.lessonFile);
        const LessonReading reading = LoadLesson(path);
        // Nothing of the parsed line survives a lesson that cannot be read: the caller gets a
        // fresh Invalid line, and the answers file is not opened.
        if (!reading.problem.empty()) {
            return Invalid(QString("lesson '%1': %2").arg(path, QString::fromStdString(reading.problem)));
        }
        TakeLesson(line, reading.lesson);
    }
    if (line.action == Action::Practice && !line.answersFile.empty()) {
        const SmallFileReading answers = ReadSmallFile(ExactText(line.answersFile));
        // A reading problem is passed on with the bytes, so TakeAnswers deals with both outcomes.
        TakeAnswers(line, answers.bytes, answers.problem);
    }
    return line;
}

namespace {

int WriteOutputFile(const CommandLine& line, const std::string& bytes) {
    const QString problem = WriteWholeFile(ExactText(line.outputFile), QByteArray::fromStdString(bytes));
    if (problem.isEmpty()) return 0;
    std::fprintf(stderr, "rotaxis: cannot write '%s': %s\n", line.outputFile.c_str(), qPrintable(problem));
    return 1;
}

}  // namespace

int WriteLessonFile(const CommandLine& line) { return WriteOutputFile(line, LessonJson(line.lesson)); }

int WriteWorksheetFile(const CommandLine& line) { return WriteOutputFile(line, WorksheetOutputOf(line)); }
