#pragma once

#include <QString>
#include <string>

#include "rotaxis/engine/lesson.h"

// Reads the lesson file at `path` (at most one byte more than a lesson may
// have); a file that cannot be read gives the system's reason as the problem.
// Any name is a file on disk, one that begins with ':' too.
rotaxis::LessonReading LoadLesson(const QString& path);

// Reads one of the example lessons built into the program (":/examples/…").
rotaxis::LessonReading LoadExample(const QString& resource);

// The bytes of the file at `path`, at most one more than a lesson may have,
// or the system's reason why it cannot be read: a pipe, a device or a folder
// is refused, and nothing blocks on opening it. Any name is a file on disk,
// one that begins with ':' too.
struct SmallFileReading {
    std::string bytes;
    std::string problem;  // empty when it was read
};
SmallFileReading ReadSmallFile(const QString& path);
