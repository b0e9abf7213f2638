#pragma once

#include <QString>

#include "rotaxis/engine/lesson.h"

// Reads the lesson file at `path` (at most one byte more than a lesson may
// have); a file that cannot be read gives the system's reason as the problem.
rotaxis::LessonReading LoadLesson(const QString& path);
