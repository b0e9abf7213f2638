#include "file_output.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <thread>

#include "rotaxis/engine/output_files.h"

namespace {

// A pipe or a device, which cannot be replaced by renaming another file over it.
bool IsSpecialFile(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode);
}

// A short write is not yet an error for Qt; writing the rest then fails
// with the system's reason (no space, file too large).
bool WriteAll(QFileDevice& file, const QByteArray& bytes) {
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) return false;
        done += written;
    }
    return true;
}

std::chrono::milliseconds pipeReaderWait{0};

// Opens a pipe or a device for writing. Opening a pipe that nobody reads
// would block until someone does: it is tried without blocking until a
// reader comes or the wait is over. Returns the descriptor, or -1 with errno
// set.
int OpenSpecialFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const auto giveUp = std::chrono::steady_clock::now() + pipeReaderWait;
    for (;;) {
        const int descriptor = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor >= 0) {
            // The writes themselves wait, as they would on a file.
            const int flags = ::fcntl(descriptor, F_GETFL);
            if (flags == -1 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == -1) {
                const int reason = errno;
                ::close(descriptor);
                errno = reason;
                return -1;
            }
            return descriptor;
        }
        if (errno == EINTR) continue;
        if (errno != ENXIO || std::chrono::steady_clock::now() >= giveUp) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

QString DirectWrite(const QString& path, const QByteArray& bytes) {
    const int descriptor = OpenSpecialFile(path);
    if (descriptor < 0) {
        // ENXIO alone says "No such device or address".
        if (errno == ENXIO) return QString::fromStdString(rotaxis::NoPipeReaderText());
        return qt_error_string(errno);
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return file.errorString();
    }
    return WriteAll(file, bytes) ? QString() : file.errorString();
}

}  // namespace

QString FileOnDisk(const QString& name) { return name.startsWith(':') ? "./" + name : name; }

QString WriteStandardOutput(std::string_view bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return qt_error_string(written < 0 ? errno : EIO);
        done += static_cast<size_t>(written);
    }
    return {};
}

QString WriteWholeFile(const QString& name, const QByteArray& bytes) {
    const QString path = FileOnDisk(name);
    if (const int descriptor = rotaxis::OwnDescriptorNamed(path.toStdString()); descriptor >= 0) {
        QFile file;
        if (!file.open(descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) {
            return file.errorString();
        }
        return WriteAll(file, bytes) ? QString() : file.errorString();
    }
    if (IsSpecialFile(path)) return DirectWrite(path, bytes);
    QSaveFile file(path);
    // Unbuffered, so that every failure shows in a write: QSaveFile renames
    // its file over the old one even when the flush in its commit fails.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
    if (!WriteAll(file, bytes)) {
        const QString problem = file.errorString();
        file.cancelWriting();
        file.commit();
        return problem;
    }
    if (!file.commit()) return file.errorString();
    return {};
}

void WaitForPipeReaders(std::chrono::milliseconds longest) { pipeReaderWait = longest; }
