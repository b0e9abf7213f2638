#include "file_output.h"

#include <sys/stat.h>

#include <QFile>
#include <QSaveFile>
#include <cstring>

namespace {

// The descriptor that a name of one of the process's own descriptors stands
// for (/dev/stdout, /dev/fd/1, /proc/self/fd/1), or -1. Whatever it leads to,
// a pipe or a file the shell opened, is written where the descriptor stands.
int OwnDescriptor(const QString& path) {
    if (path == "/dev/stdout") return 1;
    if (path == "/dev/stderr") return 2;
    for (const char* folder : {"/dev/fd/", "/proc/self/fd/"}) {
        if (!path.startsWith(folder)) continue;
        bool isNumber = false;
        const int descriptor = path.mid(static_cast<qsizetype>(std::strlen(folder))).toInt(&isNumber);
        if (isNumber && descriptor >= 0) return descriptor;
    }
    return -1;
}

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

QString DirectWrite(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
    return WriteAll(file, bytes) ? QString() : file.errorString();
}

}  // namespace

QString WriteWholeFile(const QString& path, const QByteArray& bytes) {
    if (const int descriptor = OwnDescriptor(path); descriptor >= 0) {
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
