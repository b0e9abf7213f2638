// The C functions of the page's Presentation view: the scene it shows (the
// fields before a Start, the turn a Start played, a stage of the
// decomposition), the keys of the decomposition and its clock, and the
// engine's drawing of it as JSON. The page measures the drawing's texts in
// its canvas, through Module.measurePresentationText, and paints the rest
// as it is told.
//
// Texts cross as UTF-8 with a terminating zero. A returned text stays valid
// until the next call of the same function.

#include <emscripten/emscripten.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "rotaxis/core.h"
#include "rotaxis/engine/decomposition_show.h"
#include "rotaxis/engine/fields.h"
#include "rotaxis/engine/presentation_drawing.h"
#include "rotaxis/engine/presentation_scene.h"
#include "rotaxis/floating_point.h"
#include "page_state.h"

using namespace rotaxis;

// The size of a text in the canvas's letters, from the page: its ink, or
// its lines set as a block.
// (The body is handed over as the preprocessor spells its tokens, which
// parts "!==" in two: the booleans are made with "!!".)
EM_JS(void, rx_measure_presentation_text, (const char* text, int pixelSize, int fixedPitch, int ink, double* size), {
    var measured = Module.measurePresentationText(UTF8ToString(text), pixelSize, !!fixedPitch, !!ink);
    HEAPF64[size >> 3] = measured[0];
    HEAPF64[(size >> 3) + 1] = measured[1];
});

namespace {

class CanvasTextMeasure : public TextMeasure {
public:
    TextSize Ink(std::string_view utf8, const TextFont& font) const override { return Measure(utf8, font, true); }
    TextSize Block(std::string_view utf8, const TextFont& font) const override { return Measure(utf8, font, false); }

private:
    static TextSize Measure(std::string_view utf8, const TextFont& font, bool ink) {
        const std::string text(utf8);
        double size[2] = {0, 0};
        rx_measure_presentation_text(text.c_str(), font.pixelSize, font.face == TextFont::Face::FixedPitch, ink, size);
        return {size[0], size[1]};
    }
};

// A view on the picture's 500 x 500, as the page's.
std::unique_ptr<TDraw3D> PictureView() {
    auto view = std::make_unique<TDraw3D>();
    view->SetPictureSize(kPictureSize, kPictureSize);
    return view;
}

// The view of the fields' scene, with a picture of its own.
std::unique_ptr<TDraw3D> fieldsView = PictureView();
std::optional<DecompositionShow> decomposition;
std::optional<DecompositionPlay> play;
std::string drawingOut;

}  // namespace

extern "C" {

// The Presentation's keys, by the names of the browser's key events: "a"
// shows the box turned by the check angle or hides it, "t" the trace; "d"
// shows the decomposition or leaves it; while it shows, "ArrowRight" and
// "ArrowLeft" step, " " pauses and "Escape" leaves. Returns 1 for a key it
// took.
EMSCRIPTEN_KEEPALIVE int rx_presentation_key(const char* key) {
    const std::string_view name = key;
    PresentationLook& look = State().Look();
    if (name == "a" || name == "A") {
        look.turnedBox = !look.turnedBox;
        return 1;
    }
    if (name == "t" || name == "T") {
        look.trace = !look.trace;
        return 1;
    }
    if (name == "d" || name == "D") {
        if (play) {
            play.reset();
            decomposition.reset();
        } else {
            // The axis of the fields turned by the Matrices view's check angle.
            decomposition = MakeDecompositionShow(State().TextsToRead(), State().CheckAngle(), State().Scene().Method);
            play.emplace(decomposition->unreadable.empty() ? decomposition->by.formed : 0);
        }
        return 1;
    }
    if (!play) return 0;
    if (name == "Escape") {
        play.reset();
        decomposition.reset();
    } else if (name == "ArrowRight") {
        play->StepForward();
    } else if (name == "ArrowLeft") {
        play->StepBack();
    } else if (name == " ") {
        play->TogglePause();
    } else {
        return 0;
    }
    return 1;
}

// The decomposition's clock, every DecompositionPlay::kTickMilliseconds;
// returns whether it should go on ticking.
EMSCRIPTEN_KEEPALIVE int rx_presentation_tick() {
    if (!play) return 0;
    play->Tick();
    return !play->AtEnd();
}
EMSCRIPTEN_KEEPALIVE int rx_presentation_clock_running() { return play && !play->AtEnd(); }
EMSCRIPTEN_KEEPALIVE int rx_presentation_tick_milliseconds() { return DecompositionPlay::kTickMilliseconds; }

// The drawing of what the Presentation shows, on a canvas of width x height
// pixels, as JSON (DrawingJson): the fields' scene while they changed since
// the picture last did and no run plays, or else the picture's turn; while
// the decomposition plays, its stage in the view of that scene.
EMSCRIPTEN_KEEPALIVE const char* rx_presentation_drawing(double width, double height) {
    const TDraw3D* view = nullptr;
    std::optional<TurnShown> turn;
    std::optional<DrawingCaption> caption;
    // No turned box while the decomposition plays; the check by the Matrices
    // view's angle.
    PageState& state = State();
    PageRuns& runs = state.Runs();
    const CheckShown pageCheck{state.CheckAngle(), state.Scene().Method};
    const CheckShown* check = play ? nullptr : &pageCheck;
    const std::string refused = state.StartRefusal();
    if (!state.FieldsAhead() || runs.Running()) {
        turn = state.Scene().Shown;
        view = &runs.View();
    } else if (!refused.empty()) {
        // What a Start would refuse under strict input is not drawn either.
        caption = DrawingCaption{refused, {}, {}};
        view = fieldsView.get();
    } else {
        turn = FieldsScene(state.TextsToRead(), state.Scene(), *fieldsView);
        // Without M, or faulted, the turn's own legend says why.
        if (turn && turn->M) caption = DrawingCaption{FieldsSceneLegend(), {}, {}};
        view = fieldsView.get();
    }
    if (play) {
        const StageDrawing stage = DrawStage(*decomposition, play->Moment());
        turn = stage.scene;
        caption = DrawingCaption{stage.legend, stage.matrix, stage.framed};
    }
    const CanvasTextMeasure measure;
    drawingOut = DrawingJson(
        DrawScene({0, 0, width, height}, *view, turn, state.Look(), measure, caption ? &*caption : nullptr, check));
    return drawingOut.c_str();
}

}  // extern "C"
