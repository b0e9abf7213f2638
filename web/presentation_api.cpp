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
#include "page_session.h"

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

std::string drawingOut;

}  // namespace

extern "C" {

// The decomposition's clock, every DecompositionPlay::kTickMilliseconds;
// returns whether it should go on ticking.
EMSCRIPTEN_KEEPALIVE int rx_presentation_tick() { return ThePage().TickDecomposition(); }
EMSCRIPTEN_KEEPALIVE int rx_presentation_clock_running() { return ThePage().DecompositionClockRunning(); }
EMSCRIPTEN_KEEPALIVE int rx_presentation_tick_milliseconds() { return DecompositionPlay::kTickMilliseconds; }

// The drawing of what the Presentation shows, on a canvas of width x height
// pixels, as JSON (DrawingJson): the fields' scene while they changed since
// the picture last did and no run plays, or else the picture's turn; while
// the decomposition plays, its stage in the view of that scene.
EMSCRIPTEN_KEEPALIVE const char* rx_presentation_drawing(double width, double height) {
    const PresentationScene shown = ThePage().Presentation();
    const CanvasTextMeasure measure;
    drawingOut = DrawingJson(DrawScene({0, 0, width, height}, *shown.view, shown.turn, ThePage().Look(), measure,
                                       shown.caption ? &*shown.caption : nullptr, shown.check ? &*shown.check : nullptr));
    return drawingOut.c_str();
}

}  // extern "C"
