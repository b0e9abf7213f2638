#include "rotaxis/engine/explore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "rotaxis/core.h"
#include "rotaxis/engine/number_format.h"

namespace rotaxis {

namespace {

std::string& TextOf(FieldTexts& texts, Field field) { return texts[static_cast<size_t>(field)]; }
double NumberOf(const FieldTexts& texts, Field field) { return TextToNumber(texts[static_cast<size_t>(field)]); }

// How many pixels the picture of the texts is out of square over its
// height: the top that Y2 shows against the one that one scale needs.
double PixelsOutOfSquare(const FieldTexts& texts, int32_t W, int32_t H) {
    const double Y1 = NumberOf(texts, Field::Y1), Y2 = NumberOf(texts, Field::Y2);
    if (Y2 == Y1) return std::numeric_limits<double>::infinity();
    const double needed = EqualScaleY2(NumberOf(texts, Field::X1), NumberOf(texts, Field::X2), Y1, W, H);
    return H * std::fabs(Y2 - needed) / std::fabs(Y2 - Y1);
}

// The narrowest window whose picture the fields keep square: Y1 moved to its
// fourth decimal is off by half a ten-thousandth at most, which must stay
// within half a pixel of a picture W pixels across.
double NarrowestSquare(int32_t W) { return std::max(kNarrowestWindow, 1e-4 * W); }

// X1, X2 and Y1 of the window with four decimals at most, and Y2 as leaving
// a field computes it. Y2 shows two decimals only, so the window is moved up
// or down (by less than a hundredth) until the top it shows is the one that
// one scale needs, within a pixel; none where no move does that, in a window
// too narrow for the fields' decimals.
std::optional<FieldTexts> WithWindow(FieldTexts texts, const WindowRange& window, int32_t W, int32_t H) {
    TextOf(texts, Field::X1) = ShortDecimal(window.X1, 4);
    TextOf(texts, Field::X2) = ShortDecimal(window.X2, 4);
    const double top = EqualScaleY2(NumberOf(texts, Field::X1), NumberOf(texts, Field::X2), window.Y1, W, H);
    std::optional<FieldTexts> nearest;
    double nearestMove = std::numeric_limits<double>::infinity();
    for (const double shownTop : {std::floor(top * 100) / 100, std::ceil(top * 100) / 100}) {
        FieldTexts moved = texts;
        TextOf(moved, Field::Y1) = ShortDecimal(window.Y1 + (shownTop - top), 4);
        SceneView scratch;
        TextOf(moved, Field::Y2) = ReadEqualScale(moved, scratch, W, H);
        const double move = std::fabs(NumberOf(moved, Field::Y1) - window.Y1);
        if (PixelsOutOfSquare(moved, W, H) <= 1 && move < nearestMove) {
            nearest = moved;
            nearestMove = move;
        }
    }
    return nearest;
}

}  // namespace

std::optional<FieldTexts> Orbited(const FieldTexts& texts, double dAlfa, double dBeta) {
    try {
        const ViewAngles turned =
            TurnView({NumberOf(texts, Field::Alfa), NumberOf(texts, Field::Beta)}, dAlfa, dBeta);
        FieldTexts orbited = texts;
        TextOf(orbited, Field::Alfa) = ShortDecimal(turned.Alfa, 2);
        TextOf(orbited, Field::Beta) = ShortDecimal(turned.Beta, 2);
        return orbited;
    } catch (const FloatingPointFault&) {
        return std::nullopt;
    }
}

std::optional<FieldTexts> Zoomed(const FieldTexts& texts, int notches, int32_t W, int32_t H,
                                 const WindowRange* exactBefore, WindowRange* exactAfter) {
    try {
        const double X1 = exactBefore ? exactBefore->X1 : NumberOf(texts, Field::X1);
        const double X2 = exactBefore ? exactBefore->X2 : NumberOf(texts, Field::X2);
        const double Y1 = exactBefore ? exactBefore->Y1 : NumberOf(texts, Field::Y1);
        const double Y2 = exactBefore ? EqualScaleY2(X1, X2, Y1, W, H) : NumberOf(texts, Field::Y2);
        if (exactAfter) *exactAfter = {X1, X2, Y1};
        const double factor = std::min(std::pow(kZoomPerNotch, notches), std::fabs(X2 - X1) / NarrowestSquare(W));
        if (!(factor > 1) && notches > 0) return texts;
        const std::optional<FieldTexts> shown = WithWindow(texts, ZoomWindow(X1, X2, Y1, Y2, factor, W, H), W, H);
        if (!shown) return texts;
        if (exactAfter) *exactAfter = UnroundedZoomWindow(X1, X2, Y1, Y2, factor, W, H);
        return shown;
    } catch (const FloatingPointFault&) {
        return std::nullopt;
    }
}

FieldTexts AtHome(const FieldTexts& texts, int32_t W, int32_t H) {
    FieldTexts home = texts;
    for (const Field field : {Field::Alfa, Field::Beta, Field::X1, Field::X2, Field::Y1})
        TextOf(home, field) = Describe(field).initialText;
    try {
        SceneView scratch;
        TextOf(home, Field::Y2) = ReadEqualScale(home, scratch, W, H);
    } catch (const FloatingPointFault&) {
        // Y2 keeps its text.
    }
    return home;
}

std::optional<FieldTexts> Fitted(const FieldTexts& texts, AxisMethod method, int32_t W, int32_t H) {
    try {
        SceneView scratch;
        StartScene scene;
        scene.Method = method;
        ReadSetting(texts, scratch, scene);
        scratch.Camera.SetAxonometric(scene.Alfa, scene.Beta);
        ReadBox(texts, scene);
        // A turn too small for the fields to keep square is shown in the
        // narrowest window that they can.
        WindowRange window = FitTurn(scratch.Camera, scene, W, H);
        const double width = std::fabs(window.X2 - window.X1);
        if (width < NarrowestSquare(W)) {
            window = ZoomWindow(window.X1, window.X2, window.Y1,
                                EqualScaleY2(window.X1, window.X2, window.Y1, W, H), width / NarrowestSquare(W), W, H);
        }
        return WithWindow(texts, window, W, H);
    } catch (const FloatingPointFault&) {
        return std::nullopt;
    }
}

}  // namespace rotaxis
