/*
 * Turns lessons into JSON and back, with strict checks on the way in. LoadLesson reads a bounded
 * number of bytes and passes them to ReadLesson, which tests size, encoding, syntax and format
 * before it looks at single keys, and stops at the first problem. LessonJson writes the
 * counterpart; since ReadLesson refuses unknown keys, a new key has to be added to both.
 */
#include "lesson_file.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <cmath>

namespace {

// The order must match the values of rotaxis::Projection: ProjectionName uses the value as an
// index, and ReadLesson casts the index back. Index 1, for example, is "central" in both
// directions.
const QStringList kProjectionNames{"parallel", "central", "spherical"};

// Pairs the problem with a fresh Lesson, so values read before the failure do not reach the
// caller.
LessonReading Problem(const QString& problem) { return {Lesson{}, problem}; }

}  // namespace

QString ProjectionName(rotaxis::Projection kind) { return kProjectionNames[static_cast<int>(kind)]; }

QByteArray LessonJson(const Lesson& lesson) {
    QJsonObject fields;
    for (const EditField& field : kEditFields)
        if (IsInputField(field.field)) fields[field.name] = lesson.texts[static_cast<size_t>(field.field)];
    QJsonObject root;
    root["format"] = kLessonFormat;
    if (!lesson.description.isEmpty()) root["description"] = lesson.description;
    root["fields"] = fields;
    root["speed"] = lesson.speed;
    root["projection"] = ProjectionName(lesson.projection);
    root["eyeDistance"] = lesson.eyeDistance;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

LessonReading ReadLesson(const QByteArray& file) {
    if (file.size() > kLargestLesson) return Problem("the file is larger than 1 MB: it is not a lesson");
    // Editors may begin UTF-8 with a byte order mark.
    const QByteArray bytes = file.startsWith("\xEF\xBB\xBF") ? file.mid(3) : file;
    // Decoding replaces malformed bytes with U+FFFD, so encoding again gives different bytes: a
    // lone FF comes back as EF BF BD. Without this test a damaged text would be accepted with
    // replacement characters in it.
    if (QString::fromUtf8(bytes).toUtf8() != bytes) return Problem("the file is not UTF-8 text");
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        return Problem(QString("the file is not JSON: %1 at byte %2").arg(error.errorString()).arg(error.offset));
    }
    if (!document.isObject()) return Problem("the file holds no JSON object");
    const QJsonObject root = document.object();

    // The format is judged before the other keys, so a lesson from a newer program is reported as
    // newer and not as having an unknown key.
    const QJsonValue format = root.value("format");
    if (!format.isDouble() || format.toDouble() != std::floor(format.toDouble()) || format.toDouble() < 1) {
        return Problem("\"format\" must be a whole number from 1");
    }
    if (format.toDouble() > kLessonFormat) {
        return Problem(QString("the lesson has format %1, newer than this program's %2")
                           .arg(format.toDouble())
                           .arg(kLessonFormat));
    }

    // Starts from the initial values; a key or a single field missing from the file keeps them.
    Lesson lesson;
    for (auto key = root.begin(); key != root.end(); ++key) {
        const QString& name = key.key();
        const QJsonValue& value = key.value();
        if (name == "format") continue;
        if (name == "description") {
            if (!value.isString()) return Problem("\"description\" must be a text");
            lesson.description = value.toString();
        } else if (name == "fields") {
            if (!value.isObject()) return Problem("\"fields\" must be an object of field names and texts");
            const QJsonObject fields = value.toObject();
            for (auto field = fields.begin(); field != fields.end(); ++field) {
                const std::optional<Field> known = FieldNamed(field.key());
                // A field that exists but takes no input is refused just like an unknown name.
                if (!known || !IsInputField(*known)) return Problem(QString("unknown field \"%1\"").arg(field.key()));
                if (!field.value().isString()) return Problem(QString("the field \"%1\" must be a text").arg(field.key()));
                lesson.texts[static_cast<size_t>(*known)] = field.value().toString();
            }
        } else if (name == "speed") {
            // The checks make the cast below exact: 1 and 10 pass, while 0, 2.5 and the text "3"
            // are refused.
            const double speed = value.toDouble(0);
            if (!value.isDouble() || speed != std::floor(speed) || speed < 1 || speed > 10) {
                return Problem("\"speed\" must be a whole number from 1 to 10");
            }
            lesson.speed = static_cast<int>(speed);
        } else if (name == "projection") {
            // The name must match exactly, case included; this also guarantees that indexOf below
            // finds it and does not return -1.
            if (!value.isString() || !kProjectionNames.contains(value.toString())) {
                return Problem("\"projection\" must be \"parallel\", \"central\" or \"spherical\"");
            }
            lesson.projection = static_cast<rotaxis::Projection>(kProjectionNames.indexOf(value.toString()));
        } else if (name == "eyeDistance") {
            if (!value.isDouble() || !std::isfinite(value.toDouble()) || !(value.toDouble() > 1)) {
                return Problem("\"eyeDistance\" must be a finite number above 1");
            }
            lesson.eyeDistance = value.toDouble();
        } else {
            return Problem(QString("unknown key \"%1\"").arg(name));
        }
    }
    return {lesson, {}};
}

LessonReading LoadLesson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Problem(file.errorString());
    // One byte more than a lesson may have tells a file that is too large.
    const QByteArray bytes = file.read(kLargestLesson + 1);
    // A failed read can still return some bytes, so the error is checked before they are parsed.
    if (file.error() != QFileDevice::NoError) return Problem(file.errorString());
    return ReadLesson(bytes);
}
