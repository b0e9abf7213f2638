#include "page_state.h"

#include "rotaxis/core.h"
#include "rotaxis/engine/decomposition_show.h"
#include "rotaxis/engine/number_format.h"

using namespace rotaxis;

// The runs read the texts as the reading hands them over, and a changed
// picture shows the turn in the Presentation again.
PageState::PageState()
    : runs_(texts_, [this] { return TextsToRead(); }, [this] { fieldsAhead_ = false; }) {}

bool PageState::SetField(std::string_view name, const std::string& text) {
    const std::optional<Field> field = FieldNamed(name);
    if (!field) return false;
    std::string& kept = texts_[static_cast<size_t>(*field)];
    if (kept != text) {
        kept = text;
        fieldsAhead_ = true;
    }
    return true;
}

std::string PageState::StartRefusal() const {
    return Reading() == InputReading::Strict ? RefusedByStrictInput(texts_) : std::string();
}

std::string PageState::FieldRefusal(Field field) const {
    return Reading() == InputReading::Strict ? RefusedByStrictInput(texts_, field) : std::string();
}

// Y2 from the texts as they read, in the view window's 500 x 500 client area.
FaultReport PageState::LeaveScaleField() {
    const FaultReport fault = ArithmeticFaultIn([this] {
        texts_[static_cast<size_t>(Field::Y2)] =
            ReadEqualScale(TextsToRead(), runs_.View(), kPictureSize, kPictureSize);
    });
    if (fault.failed) RememberFault(fault);
    return fault;
}

void PageState::SetCheckAngle(const std::string& text) {
    lesson_.checkAngle = ReadFiniteNumber(text).value_or(kDefaultHandAngleDegrees);
}

Lesson PageState::CurrentLesson() const {
    Lesson lesson = lesson_;
    lesson.texts = texts_;
    const StartScene& scene = runs_.Scene();
    lesson.projection = scene.Kind;
    lesson.eyeDistance = scene.EyeDistance;
    lesson.axisMethod = scene.Method;
    return lesson;
}

FaultReport PageState::ApplyLesson(const Lesson& lesson) {
    // The lesson keeps the look's line width, labels, trace and palette;
    // the Presentation's own keys keep the rest.
    PresentationLook look = lesson_.presentation;
    look.lineWidth = lesson.presentation.lineWidth;
    look.labels = lesson.presentation.labels;
    look.trace = lesson.presentation.trace;
    look.palette = lesson.presentation.palette;
    lesson_ = lesson;
    lesson_.presentation = look;
    // Y2 keeps its text where computing it faults.
    const std::string top = texts_[static_cast<size_t>(Field::Y2)];
    texts_ = lesson.texts;
    texts_[static_cast<size_t>(Field::Y2)] = top;
    StartScene& scene = runs_.Scene();
    scene.Kind = lesson.projection;
    scene.EyeDistance = lesson.eyeDistance;
    scene.Method = lesson.axisMethod;
    const FaultReport fault = ArithmeticFaultIn([this] {
        texts_[static_cast<size_t>(Field::Y2)] =
            ReadEqualScaleOfLesson(TextsToRead(), runs_.View(), kPictureSize, kPictureSize);
    });
    if (fault.failed) RememberFault(fault);
    // What a Start would refuse is not drawn either.
    if (StartRefusal().empty()) runs_.ShowNewFields();
    fieldsAhead_ = true;
    return fault;
}

MatricesReport PageState::Matrices() const {
    return MakeMatricesReport(texts_, lesson_.checkAngle, runs_.Scene().Method, Reading());
}

void PageState::RememberFault(const FaultReport& fault) { lastFault_ = LastFaultOf(fault); }

PageState& State() {
    static PageState state;
    return state;
}
