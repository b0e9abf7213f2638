#include "lesson_file.h"

#include <QFile>

LessonReading LoadLesson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {Lesson{}, file.errorString().toStdString()};
    // One byte more than a lesson may have tells a file that is too large.
    const QByteArray bytes = file.read(static_cast<qint64>(kLargestLesson) + 1);
    if (file.error() != QFileDevice::NoError) return {Lesson{}, file.errorString().toStdString()};
    return ReadLesson(bytes.toStdString());
}
