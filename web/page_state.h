#pragma once

#include <string>
#include <string_view>

#include "page_runs.h"
#include "rotaxis/engine/fault_explanation.h"
#include "rotaxis/engine/fields.h"
#include "rotaxis/engine/lesson.h"
#include "rotaxis/engine/matrices_report.h"

// The page's one state, as the desktop's control panel and its windows keep
// it: the fields' texts as typed, how they are read, the settings of the
// lesson opened last, the Matrices view's check angle, the Presentation's
// look, the latest fault, and the Starts on the picture. The Start, the
// exploring, the Matrices view, the animation and the Presentation view all
// read it; the page hands over each change once.
class PageState {
public:
    PageState();
    PageState(const PageState&) = delete;
    PageState& operator=(const PageState&) = delete;

    PageRuns& Runs() { return runs_; }
    rotaxis::StartScene& Scene() { return runs_.Scene(); }

    // A field's text by its object name, as typed; false when no field has
    // that name.
    bool SetField(std::string_view name, const std::string& text);
    const FieldTexts& Texts() const { return texts_; }
    // How the texts become numbers: strict when the page checks what is
    // typed, as a lesson or the page's switch says.
    InputReading Reading() const { return ReadingOf(lesson_); }
    void SetStrictInput(bool on) { lesson_.strictInput = on; }
    // Under strict input, why the field stops a Start; empty when it does not.
    std::string FieldRefusal(Field field) const;
    // The texts as the reading hands them to the program's rules.
    FieldTexts TextsToRead() const { return TextsAsRead(texts_, Reading()); }
    // Under strict input, why a Start draws nothing, as its error box says
    // it; empty when it may start.
    std::string StartRefusal() const;

    // Leaving a scale field: Y2 such that one unit has the same length along
    // both axes of the picture.
    FaultReport LeaveScaleField();

    void SetSpeed(int speed) { lesson_.speed = speed; }
    int Speed() const { return lesson_.speed; }
    // The Matrices view's "Check a turn by": a finite number, else the default.
    void SetCheckAngle(const std::string& text);
    double CheckAngle() const { return lesson_.checkAngle; }
    PresentationLook& Look() { return lesson_.presentation; }

    // The lesson of the page: its fields, speed, settings and choices.
    Lesson CurrentLesson() const;
    // Opens a lesson read from a file or a link: its fields, with Y2
    // computed as opening a lesson does (Y2 keeps its text where that
    // faults), its settings and choices; a picture already drawn is drawn
    // again, finished, from the new fields unless strict input refuses them.
    FaultReport ApplyLesson(const Lesson& lesson);

    // The Matrices view's report of the fields as they read.
    MatricesReport Matrices() const;
    // A fault of a Start, a step or Y2, for the Matrices view (LastFaultOf);
    // empty before any.
    void RememberFault(const FaultReport& fault);
    const std::string& LastFault() const { return lastFault_; }

    // Whether the fields changed (typed, or a lesson) since the picture last
    // changed: the Presentation then shows their scene, while no turn runs.
    bool FieldsAhead() const { return fieldsAhead_; }

private:
    FieldTexts texts_ = InitialFieldTexts();
    // What the fields and the scene do not hold of the lesson: the speed, the
    // check angle, the look, the description, the key order, strict input.
    Lesson lesson_;
    std::string lastFault_;
    bool fieldsAhead_ = true;
    PageRuns runs_;
};

// The page's one state.
PageState& State();
