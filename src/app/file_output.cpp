#include "file_output.h"

#include <sys/stat.h>

#include <QFile>
#include <QSaveFile>

namespace {

// A path that names a pipe, a device or one of the process's own
// descriptors (/dev/stdout leads to /proc/self/fd/1), which cannot be
// replaced by renaming another file over it.
bool IsSpecialFile(const QString& path) {
    if (path.startsWith("/dev/") || path.startsWith("/proc/")) return true;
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
