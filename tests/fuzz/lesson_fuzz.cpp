// libFuzzer entry for the lesson reader: whatever the bytes, it gives a
// lesson or a problem, never both, never a crash; a lesson it accepts reads
// back the same after writing, and is written again the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "rotaxis/engine/lesson.h"

using namespace rotaxis;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const LessonReading reading = ReadLesson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!reading.problem.empty()) return 0;
    const LessonReading again = ReadLesson(LessonJson(reading.lesson));
    if (!again.problem.empty() || again.lesson.texts != reading.lesson.texts ||
        again.lesson.speed != reading.lesson.speed || again.lesson.projection != reading.lesson.projection ||
        again.lesson.eyeDistance != reading.lesson.eyeDistance || again.lesson.axisMethod != reading.lesson.axisMethod ||
        again.lesson.description != reading.lesson.description || again.lesson.checkAngle != reading.lesson.checkAngle ||
        again.lesson.presentation.lineWidth != reading.lesson.presentation.lineWidth ||
        again.lesson.presentation.palette != reading.lesson.presentation.palette ||
        again.lesson.presentation.labels != reading.lesson.presentation.labels ||
        LessonJson(again.lesson) != LessonJson(reading.lesson)) {
        std::abort();
    }
    return 0;
}
