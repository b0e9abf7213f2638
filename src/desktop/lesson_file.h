#pragma once

#include <QString>

#include "rotaxis/engine/lesson.h"

// Reads the lesson file at `path` (at most one byte more than a lesson may
// have); a file that cannot be read gives the system's reason as the problem.
// Any name is a file on disk, one that begins with ':' too.
rotaxis::LessonReading LoadLesson(const QString& path);

// Reads one of the example lessons built into the program (":/examples/…").
rotaxis::LessonReading LoadExample(const QString& resource);
