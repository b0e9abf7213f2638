#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rotaxis/axis_rotation.h"
#include "rotaxis/engine/fields.h"
#include "rotaxis/engine/presentation_look.h"
#include "rotaxis/start_scene.h"

namespace rotaxis {

// What a lesson asks of a practice: which tasks (their ids, in any order;
// none listed: every task), and whether the answers may be revealed.
struct PracticeSettings {
    std::vector<std::string> tasks;
    bool reveal = true;
    friend bool operator==(const PracticeSettings&, const PracticeSettings&) = default;
};

// What a lesson holds: the text of every field that takes input, exactly as
// typed, the speed, the projection and how the axis angles are found, the
// Matrices window's check angle, the Presentation's look, and what the
// lesson is about. Y2 is not stored: it is computed.
struct Lesson {
    FieldTexts texts = InitialFieldTexts();
    int speed = 1;
    rotaxis::Projection projection = rotaxis::Projection::Parallel;
    double eyeDistance = rotaxis::kDefaultEyeDistance;
    rotaxis::AxisMethod axisMethod = rotaxis::AxisMethod::Classic;
    double checkAngle = 3.6;  // degrees, "Check a turn by"
    // The line width, palette, labels, corner labels, trace and turned box;
    // the style is always the presentation's.
    PresentationLook presentation;
    std::string description;  // for the examples menu and "About this lesson"
    // "Check what is typed": only numbers are taken (InputReading::Strict).
    bool strictInput = false;
    // What a practice of the lesson asks; none: every task, answers revealed.
    std::optional<PracticeSettings> practice;
    // The keys of the file it was read from, in their order, so that saving
    // it again writes them so.
    std::vector<std::string> keyOrder;
};

// The format this program writes; it reads this one and every older one.
// Format 2 added "axisMethod", and then "checkAngle", "lineWidth", "palette",
// "labels", "cornerLabels", "trace", "turnedBox", "strictInput" and
// "practice", which a format 2 file may leave out.
inline constexpr int kLessonFormat = 2;
inline constexpr size_t kLargestLesson = 1024 * 1024;

// The lesson as the JSON text of a lesson file, every key written: those of
// keyOrder in its order, then the others; "description" only when it has
// a text or was read, "strictInput" only when it is true or was read,
// "practice" only when the lesson has one.
std::string LessonJson(const Lesson& lesson);

// Why a lesson file of `size` bytes must not be written: reading refuses a
// file larger than kLargestLesson, so it could never be read back. Empty when
// it may.
std::string LessonSizeProblem(size_t size);

struct LessonReading {
    Lesson lesson;
    std::string problem;  // empty when the lesson is good
};
// All or nothing: a lesson with anything wrong (not UTF-8, not JSON, an
// unknown key, a wrong type, a newer format, more than kLargestLesson bytes)
// gives only the problem. Keys an older format did not know take their
// initial values.
LessonReading ReadLesson(std::string_view bytes);

// What "About this lesson" says: the description, or that there is none.
std::string AboutLesson(const std::string& description);

// How the lesson's fields are read.
inline InputReading ReadingOf(const Lesson& lesson) {
    return lesson.strictInput ? InputReading::Strict : InputReading::Program;
}

// "parallel", "central", "spherical", as the lesson files and --projection
// name the kinds; none for any other name.
std::string ProjectionName(rotaxis::Projection kind);
std::optional<rotaxis::Projection> ProjectionNamed(std::string_view name);
// "classic", "atan2", as the lesson files name the methods.
std::string AxisMethodName(rotaxis::AxisMethod method);
std::optional<rotaxis::AxisMethod> AxisMethodNamed(std::string_view name);
// "program", "colourblind", as the lesson files and --palette name them.
std::string PaletteName(PresentationLook::Palette palette);
std::optional<PresentationLook::Palette> PaletteNamed(std::string_view name);

}  // namespace rotaxis
