// The C functions that the web edition's JavaScript calls: the engine's
// command line, lessons and fields, and the page's Starts played one tick
// at a time. Every rule and every text comes from here; the JavaScript only
// reads files, writes them, paces the ticks and shows what it is given.
//
// Texts cross as UTF-8 with a terminating zero. A returned text stays valid
// until the next call of the same function.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "rotaxis/core.h"
#include "rotaxis/engine/command_line.h"
#include "rotaxis/engine/fault_explanation.h"
#include "rotaxis/engine/fields.h"
#include "rotaxis/engine/lesson.h"
#include "rotaxis/engine/number_format.h"
#include "rotaxis/engine/output_files.h"
#include "rotaxis/engine/window_texts.h"
#include "rotaxis/engine/worksheet.h"
#include "page_session.h"

using namespace rotaxis;

namespace {

CommandLine line;          // the command line parsed last
std::string lineError;     // what rx_error returned
std::string messages;      // standard error of the last Start
std::string textOut;       // texts returned by the functions below
std::unique_ptr<SceneView> view;
std::vector<uint8_t> rgb;   // the picture as rows of red, green, blue
std::vector<uint8_t> rgba;  // the page's picture for its canvas
PixelRect changedPixels;    // what rx_page_picture copied last
std::vector<SessionAction> actions;  // the table as rx_action_count read it

// The exact message first, as the error box shows it; why, on the next line.
void Report(const FaultReport& fault) {
    messages += ErrorBoxText(fault.message) + "\n";
    if (!fault.explanation.empty()) messages += fault.explanation + "\n";
}

const char* Out(std::string text) {
    textOut = std::move(text);
    return textOut.c_str();
}

void NewView() {
    view = std::make_unique<SceneView>();
    view->SetPictureSize(kPictureSize, kPictureSize);
}

// The page's functions: 2 when they faulted, with the messages, else 0.
int Answer(const FaultReport& fault) {
    messages.clear();
    if (fault.failed) Report(fault);
    return fault.failed ? 2 : 0;
}


// The picture's rows (blue, green, red) as red, green, blue.
void CopyPicture() {
    const Picture& picture = view->Image;
    rgb.resize(static_cast<size_t>(picture.Width()) * picture.Height() * 3);
    uint8_t* to = rgb.data();
    for (int32_t r = 0; r < picture.Height(); ++r) {
        const uint8_t* from = picture.Row(r);
        for (int32_t c = 0; c < picture.Width(); ++c, from += 3, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
}

// One Start of the texts without waiting, as the desktop's --render plays
// it; true when it faulted.
bool PlayStart(const FieldTexts& texts, Projection projection, double eyeDistance, AxisMethod method) {
    StartScene scene;
    scene.Kind = projection;
    scene.EyeDistance = eyeDistance;
    scene.Method = method;
    const FaultReport fault = ArithmeticFaultIn([&] { PlayFieldsWithoutWaiting(texts, *view, scene); });
    if (fault.failed) Report(fault);
    return fault.failed;
}

}  // namespace

extern "C" {

// Parses the arguments, argv[0] first, each ended by a zero byte; returns
// the action (CommandLine::Action as a number).
EMSCRIPTEN_KEEPALIVE int rx_parse(const char* arguments, int count) {
    std::vector<std::string> list;
    const char* next = arguments;
    for (int i = 0; i < count; ++i) {
        list.emplace_back(next);
        next += list.back().size() + 1;
    }
    line = ParseCommandLine(list);
    return static_cast<int>(line.action);
}

// Why the command line is invalid, one line.
EMSCRIPTEN_KEEPALIVE const char* rx_error() {
    lineError = line.error;
    return lineError.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* rx_output_file() { return Out(line.outputFile); }
EMSCRIPTEN_KEEPALIVE const char* rx_lesson_file() { return Out(line.lessonFile); }
EMSCRIPTEN_KEEPALIVE const char* rx_help() { return Out(CommandLineHelp()); }
EMSCRIPTEN_KEEPALIVE const char* rx_version() { return Out("rotaxis " ROTAXIS_VERSION "\n"); }

// The output files' rules, the desktop's: which names stand for the
// process's own descriptors, how long a pipe's reader is waited for, and the
// texts of the failures.
EMSCRIPTEN_KEEPALIVE int rx_own_descriptor(const char* path) { return OwnDescriptorNamed(path); }
EMSCRIPTEN_KEEPALIVE int rx_pipe_reader_wait() { return kPipeReaderWaitMilliseconds; }
EMSCRIPTEN_KEEPALIVE const char* rx_no_pipe_reader() { return Out(NoPipeReaderText()); }
EMSCRIPTEN_KEEPALIVE const char* rx_standard_output_failure(const char* reason) {
    return Out(StandardOutputFailureText(reason));
}

// The lesson file's bytes, or why it could not be read (`problem` not
// empty): the lesson goes under the options, or the command line becomes
// invalid with the reason. Returns the action.
EMSCRIPTEN_KEEPALIVE int rx_take_lesson(const char* bytes, int length, const char* problem) {
    std::string why = problem;
    LessonReading reading;
    if (why.empty()) {
        reading = ReadLesson(std::string_view(bytes, static_cast<size_t>(length)));
        why = reading.problem;
    }
    if (!why.empty()) {
        const std::string path = line.lessonFile;
        line = CommandLine{};
        line.action = CommandLine::Action::Invalid;
        line.error = "lesson '" + path + "': " + why;
    } else {
        TakeLesson(line, reading.lesson);
    }
    return static_cast<int>(line.action);
}

// --practice --answers: the file's bytes, or why they could not be read.
EMSCRIPTEN_KEEPALIVE const char* rx_answers_file() { return Out(line.answersFile); }
EMSCRIPTEN_KEEPALIVE int rx_take_answers(const char* bytes, int length, const char* problem) {
    TakeAnswers(line, std::string_view(bytes, static_cast<size_t>(length)), problem);
    return static_cast<int>(line.action);
}
// What --practice prints.
EMSCRIPTEN_KEEPALIVE const char* rx_practice_output() { return Out(PracticeOutputOf(line)); }
// The PDF of --worksheet: its bytes, rx_text_size of them.
EMSCRIPTEN_KEEPALIVE const char* rx_worksheet() { return Out(WorksheetOutputOf(line)); }
EMSCRIPTEN_KEEPALIVE int rx_text_size() { return static_cast<int>(textOut.size()); }

// Whether the render is the 500 x 500 picture itself as PNG, which this
// edition writes; drawings (SVG, PDF, the presentation style, other sizes)
// are the desktop's so far.
EMSCRIPTEN_KEEPALIVE int rx_writes_picture_itself() {
    const PixelSize size = DrawingSizeOf(line);
    return line.action == CommandLine::Action::Render && line.drawingFormat == DrawingFormat::Png &&
           line.look.style == OutlineStyle::Plain && size.width == kPictureSize && size.height == kPictureSize &&
           !line.stage && !line.page;
}

// Plays the command line's Start without waiting; returns 2 when it
// faulted, else 0, with the messages in rx_messages and the picture in
// rx_picture. A run without memory returns 1.
EMSCRIPTEN_KEEPALIVE int rx_render() {
    messages.clear();
    try {
        bool faulted = false;
        FieldTexts texts = TextsAsRead(line.lesson.texts, ReadingOf(line.lesson));
        NewView();
        // As opening a lesson or leaving a scale field of the view window's
        // 500 x 500 client area does.
        if (line.lessonGiven || line.scaleFieldSet) {
            const FaultReport fault = ArithmeticFaultIn([&] {
                texts[static_cast<size_t>(Field::Y2)] = ReadEqualScale(texts, *view, kPictureSize, kPictureSize);
            });
            if (fault.failed) Report(fault);
            faulted = fault.failed;
        }
        faulted = PlayStart(texts, line.lesson.projection, line.lesson.eyeDistance, line.lesson.axisMethod) || faulted;
        CopyPicture();
        return faulted ? 2 : 0;
    } catch (const std::bad_alloc&) {
        messages = "rotaxis: not enough memory for '" + line.outputFile + "'\n";
        return 1;
    }
}

EMSCRIPTEN_KEEPALIVE const char* rx_messages() { return messages.c_str(); }
EMSCRIPTEN_KEEPALIVE const uint8_t* rx_picture() { return rgb.data(); }
EMSCRIPTEN_KEEPALIVE int rx_picture_width() { return view ? view->Image.Width() : 0; }
EMSCRIPTEN_KEEPALIVE int rx_picture_height() { return view ? view->Image.Height() : 0; }

// The windows' texts, key to text, and the control panel's labels, buttons
// and track bar at their places: the same as the desktop shows.
EMSCRIPTEN_KEEPALIVE const char* rx_window_texts() { return Out(WindowTextsJson()); }
EMSCRIPTEN_KEEPALIVE const char* rx_control_panel() { return Out(ControlPanelJson()); }

// The page's fields, by the engine's one table.
EMSCRIPTEN_KEEPALIVE int rx_field_count() { return kFieldCount; }
EMSCRIPTEN_KEEPALIVE const char* rx_field_name(int i) { return kEditFields[static_cast<size_t>(i)].name; }
EMSCRIPTEN_KEEPALIVE const char* rx_field_initial_text(int i) {
    return kEditFields[static_cast<size_t>(i)].initialText;
}
EMSCRIPTEN_KEEPALIVE int rx_field_left(int i) { return kEditFields[static_cast<size_t>(i)].left; }
EMSCRIPTEN_KEEPALIVE int rx_field_top(int i) { return kEditFields[static_cast<size_t>(i)].top; }
EMSCRIPTEN_KEEPALIVE int rx_field_width(int i) { return kEditFields[static_cast<size_t>(i)].width; }
EMSCRIPTEN_KEEPALIVE const char* rx_field_accessible_name(int i) {
    return Out(AccessibleNameOf(kEditFields[static_cast<size_t>(i)]));
}

// What a screen reader says of a field besides its name, as on the desktop.
EMSCRIPTEN_KEEPALIVE const char* rx_field_accessible_description(int i) {
    return Out(AccessibleDescriptionOf(kEditFields[static_cast<size_t>(i)]));
}

// "Check what is typed": on, a Start draws nothing while a field holds no
// plain number, and such a field is marked.
EMSCRIPTEN_KEEPALIVE void rx_page_set_strict_input(int on) { ThePage().SetStrictInput(on != 0); }
EMSCRIPTEN_KEEPALIVE int rx_page_strict_input() { return ThePage().Reading() == InputReading::Strict; }
// Why strict input refuses the field (by its object name), empty when it
// does not: the field is then marked, and this is what a screen reader says
// of it in place of its description.
EMSCRIPTEN_KEEPALIVE const char* rx_field_refusal(const char* name) {
    const std::optional<Field> field = FieldNamed(name);
    const std::string refusal = field ? ThePage().FieldRefusal(*field) : std::string();
    return Out(refusal.empty() ? refusal : RefusedFieldDescription(refusal));
}

// Sets a field's text by its object name, as typed; 0 when no field has
// that name. Every feature of the page reads the fields set here.
EMSCRIPTEN_KEEPALIVE int rx_set_field(const char* name, const char* text) {
    const std::optional<Field> field = FieldNamed(name);
    if (!field) return 0;
    ThePage().SetField(*field, text);
    return 1;
}

EMSCRIPTEN_KEEPALIVE const char* rx_field_text(const char* name) {
    const std::optional<Field> field = FieldNamed(name);
    return Out(field ? ThePage().Text(*field) : std::string());
}

// Whether the field takes input (EditY2 is computed), and whether leaving
// it recomputes Y2.
EMSCRIPTEN_KEEPALIVE int rx_field_takes_input(int i) { return IsInputField(kEditFields[static_cast<size_t>(i)].field); }
EMSCRIPTEN_KEEPALIVE int rx_field_is_scale(int i) { return IsScaleField(kEditFields[static_cast<size_t>(i)].field); }
// Whether the desktop's Tab order puts the field after Exit: the axis's.
EMSCRIPTEN_KEEPALIVE int rx_field_after_exit(int i) {
    const Field field = kEditFields[static_cast<size_t>(i)].field;
    return field >= Field::P1 && field <= Field::Q3;
}

// Leaving EditX1, EditX2 or EditY1: Y2 such that one unit has the same
// length along both axes; returns 2 when it faulted, with the messages.
EMSCRIPTEN_KEEPALIVE int rx_leave_scale_field() { return Answer(ThePage().LeaveScaleField()); }
// Leaving any input field for another control: typing there again is an
// undo step of its own.
EMSCRIPTEN_KEEPALIVE void rx_leave_field() { ThePage().LeaveField(); }

// The page's turn. The functions that read the fields read the texts set
// last, as the lesson's strict input reads them; those that explore write
// them, for the page to show.
EMSCRIPTEN_KEEPALIVE int rx_page_first_interval() { return kFirstTickMilliseconds; }
// Under strict input a field that is not a number stops the Start first,
// with an error box that names it.
EMSCRIPTEN_KEEPALIVE int rx_page_start() { return Answer(ThePage().Start()); }
EMSCRIPTEN_KEEPALIVE int rx_page_tick(int dialogOpen) { return Answer(ThePage().Tick(dialogOpen != 0)); }
// The interval until the next tick, by the speed.
EMSCRIPTEN_KEEPALIVE int rx_page_tick_interval() { return ThePage().TickInterval(); }
EMSCRIPTEN_KEEPALIVE int rx_page_wheel(double delta, int inLines) {
    return Answer(ThePage().WheelPixels(delta, inLines != 0));
}
// A pointer (mouse or one finger) on the picture: past the session's drag
// distance the view turns with it.
EMSCRIPTEN_KEEPALIVE void rx_page_pointer_down(double x, double y) { ThePage().PointerDown(x, y); }
EMSCRIPTEN_KEEPALIVE int rx_page_pointer_move(double x, double y) { return Answer(ThePage().PointerMove(x, y)); }
EMSCRIPTEN_KEEPALIVE void rx_page_pointer_up() { ThePage().PointerUp(); }
EMSCRIPTEN_KEEPALIVE void rx_page_begin_pinch() { ThePage().BeginPinch(); }
EMSCRIPTEN_KEEPALIVE int rx_page_pinch(double scale) { return Answer(ThePage().Pinch(scale)); }
EMSCRIPTEN_KEEPALIVE void rx_page_end_pinch() { ThePage().EndPinch(); }
EMSCRIPTEN_KEEPALIVE int rx_page_replay_pending() { return ThePage().ReplayPending(); }
EMSCRIPTEN_KEEPALIVE int rx_page_replay() { return Answer(ThePage().ReplayIfPending()); }
EMSCRIPTEN_KEEPALIVE void rx_page_end() { ThePage().End(); }
EMSCRIPTEN_KEEPALIVE int rx_page_running() { return ThePage().Running(); }
EMSCRIPTEN_KEEPALIVE int rx_page_depth() { return ThePage().Depth(); }
EMSCRIPTEN_KEEPALIVE const char* rx_page_caption() { return Out(ThePage().Caption()); }
EMSCRIPTEN_KEEPALIVE const char* rx_page_description() { return Out(ThePage().PictureDescription()); }

// The actions table, which the page builds its buttons and keys from: the
// count, then each action's id, caption, shortcut (as Qt's portable text,
// several separated by "; "), place (0 the view, 1 the Presentation),
// whether the page does it itself (1), and its state: enabled (1),
// checkable (2) and checked (4) as bits. The id of an action that the
// session does is handed back to rx_page_trigger.
EMSCRIPTEN_KEEPALIVE int rx_action_count() {
    actions = ThePage().Actions();
    return static_cast<int>(actions.size());
}
EMSCRIPTEN_KEEPALIVE const char* rx_action_id(int i) { return actions.at(static_cast<size_t>(i)).id.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* rx_action_caption(int i) {
    return actions.at(static_cast<size_t>(i)).caption.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* rx_action_shortcut(int i) {
    return actions.at(static_cast<size_t>(i)).shortcut.c_str();
}
// The submenu it stands in ("Projection"), or an empty text.
EMSCRIPTEN_KEEPALIVE const char* rx_action_submenu(int i) {
    return actions.at(static_cast<size_t>(i)).submenu.c_str();
}
EMSCRIPTEN_KEEPALIVE int rx_action_place(int i) { return static_cast<int>(actions.at(static_cast<size_t>(i)).place); }
EMSCRIPTEN_KEEPALIVE int rx_action_by_page(int i) {
    return actions.at(static_cast<size_t>(i)).doer == ActionDoer::FrontEnd;
}
EMSCRIPTEN_KEEPALIVE int rx_action_state(int i) {
    const SessionAction& action = actions.at(static_cast<size_t>(i));
    return (action.enabled ? 1 : 0) | (action.checkable ? 2 : 0) | (action.checked ? 4 : 0);
}
// Does the session's action: 0 done, 2 when it faulted (rx_messages says
// how), 1 when the session does not do it (the page's own, disabled or
// unknown).
EMSCRIPTEN_KEEPALIVE int rx_page_trigger(const char* id) {
    FaultReport fault;
    if (!ThePage().Trigger(id, &fault)) return 1;
    return Answer(fault);
}

// The page's picture, 500 x 500, as rows of red, green, blue and an opaque
// alpha, which a canvas takes as they are; only the pixels changed since the
// last call are copied, within the rectangle that rx_page_changed_left, top,
// width and height then give. Null when none changed.
EMSCRIPTEN_KEEPALIVE const uint8_t* rx_page_picture() {
    changedPixels = ThePage().TakeChangedPixels();
    if (changedPixels.Empty()) return nullptr;
    const Picture& picture = ThePage().View().Image;
    rgba.resize(static_cast<size_t>(picture.Width()) * picture.Height() * 4);
    for (int32_t r = changedPixels.y; r < changedPixels.y + changedPixels.height; ++r) {
        const uint8_t* from = picture.Row(r) + static_cast<size_t>(changedPixels.x) * 3;
        uint8_t* to = rgba.data() + (static_cast<size_t>(r) * picture.Width() + changedPixels.x) * 4;
        for (int32_t c = 0; c < changedPixels.width; ++c, from += 3, to += 4) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = 255;
        }
    }
    return rgba.data();
}
EMSCRIPTEN_KEEPALIVE int rx_page_changed_left() { return changedPixels.x; }
EMSCRIPTEN_KEEPALIVE int rx_page_changed_top() { return changedPixels.y; }
EMSCRIPTEN_KEEPALIVE int rx_page_changed_width() { return changedPixels.width; }
EMSCRIPTEN_KEEPALIVE int rx_page_changed_height() { return changedPixels.height; }

// How every later Start, the Matrices view, the animation, Fit and the
// Presentation find the axis's angles: 0 classic, 1 by atan2.
EMSCRIPTEN_KEEPALIVE void rx_page_set_axis_method(int method) {
    ThePage().SetAxisMethod(static_cast<AxisMethod>(method));
}
EMSCRIPTEN_KEEPALIVE int rx_page_axis_method() { return static_cast<int>(ThePage().Method()); }
EMSCRIPTEN_KEEPALIVE const char* rx_page_eye_distance() { return Out(ShortestNumberText(ThePage().EyeDistance())); }
// The desktop's question for the eye distance.
EMSCRIPTEN_KEEPALIVE const char* rx_page_eye_distance_question() { return kEyeDistanceQuestion; }
// Sets the eye distance from its text; returns why it cannot, as the
// desktop's warning says it, or an empty text.
EMSCRIPTEN_KEEPALIVE const char* rx_page_set_eye_distance(const char* text) {
    return Out(ThePage().SetEyeDistance(text));
}


}  // extern "C"
