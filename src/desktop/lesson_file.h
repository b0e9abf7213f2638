#pragma once

#include <QString>

#include "rotaxis/engine/lesson.h"

// Reads the lesson file at `path` (at most one byte more than a lesson may
// have); a file that cannot be read gives the system's reason as the problem.
rotaxis::LessonReading LoadLesson(const QString& path);

// The bytes of the file at `path`, at most one more than a lesson may have,
// or the system's reason why it cannot be read: a pipe, a device or a folder
// is refused, and nothing blocks on opening it.
struct SmallFileReading {
    std::string bytes;
    std::string problem;  // empty when it was read
};
SmallFileReading ReadSmallFile(const QString& path);
