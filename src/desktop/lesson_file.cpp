#include "lesson_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

using namespace rotaxis;

namespace {

// What a file that is not a regular one is, for the reason it is refused.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "a device";
}

// Reads at most one byte more than a lesson may have, which tells a file
// that is too large.
SmallFileReading ReadFrom(QFile& file) {
    const QByteArray bytes = file.read(static_cast<qint64>(kLargestLesson) + 1);
    if (file.error() != QFileDevice::NoError) return {{}, file.errorString().toStdString()};
    return {bytes.toStdString(), {}};
}

}  // namespace

LessonReading LoadExample(const QString& resource) {
    QFile example(resource);
    if (!example.open(QIODevice::ReadOnly)) return {Lesson{}, example.errorString().toStdString()};
    const SmallFileReading read = ReadFrom(example);
    if (!read.problem.empty()) return {Lesson{}, read.problem};
    return ReadLesson(read.bytes);
}

SmallFileReading ReadSmallFile(const QString& path) {
    // Opening a pipe blocks until someone writes to it, and reading a device
    // may never end: neither is opened for more than a look.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return {{}, qt_error_string(errno).toStdString()};
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        const int reason = errno;
        ::close(descriptor);
        return {{}, qt_error_string(reason).toStdString()};
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return {{}, "it is " + KindOf(status.st_mode) + ", not a regular file"};
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return {{}, file.errorString().toStdString()};
    }
    return ReadFrom(file);
}

LessonReading LoadLesson(const QString& path) {
    const SmallFileReading file = ReadSmallFile(path);
    if (!file.problem.empty()) return {Lesson{}, file.problem};
    return ReadLesson(file.bytes);
}
