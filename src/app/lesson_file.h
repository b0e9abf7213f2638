#pragma once

#include <QByteArray>
#include <QString>

#include "fields.h"
#include "rotaxis/start_scene.h"

// What a lesson holds: the text of every field that takes input, exactly as
// typed, the speed and the projection. Y2 is not stored: it is computed.
struct Lesson {
    FieldTexts texts = InitialFieldTexts();
    int speed = 1;
    rotaxis::Projection projection = rotaxis::Projection::Parallel;
    double eyeDistance = rotaxis::kDefaultEyeDistance;
    QString description;  // one line, for the examples menu
};

// The format this program writes; it reads this one and every older one.
inline constexpr int kLessonFormat = 1;
inline constexpr qsizetype kLargestLesson = 1024 * 1024;

QByteArray LessonJson(const Lesson& lesson);

struct LessonReading {
    Lesson lesson;
    QString problem;  // empty when the lesson is good
};
// All or nothing: a lesson with anything wrong (not UTF-8, not JSON, an
// unknown key, a wrong type, a newer format, more than kLargestLesson bytes)
// gives only the problem. Keys an older format did not know take their
// initial values.
LessonReading ReadLesson(const QByteArray& bytes);
LessonReading LoadLesson(const QString& path);

// "parallel", "central", "spherical", as the lesson files and --projection
// name the kinds.
QString ProjectionName(rotaxis::Projection kind);
