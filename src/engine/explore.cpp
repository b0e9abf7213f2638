#include "rotaxis/engine/explore.h"

#include <cmath>

#include "rotaxis/core.h"
#include "rotaxis/engine/number_format.h"

using namespace rotaxis;

namespace {

std::string& TextOf(FieldTexts& texts, Field field) { return texts[static_cast<size_t>(field)]; }
double NumberOf(const FieldTexts& texts, Field field) { return TextToNumber(texts[static_cast<size_t>(field)]); }

// X1, X2 and Y1 of the window with four decimals at most, and Y2 to match.
FieldTexts WithWindow(FieldTexts texts, const WindowRange& window, int32_t W, int32_t H) {
    TextOf(texts, Field::X1) = ShortDecimal(window.X1, 4);
    TextOf(texts, Field::X2) = ShortDecimal(window.X2, 4);
    TextOf(texts, Field::Y1) = ShortDecimal(window.Y1, 4);
    TDraw3D scratch;
    TextOf(texts, Field::Y2) = ReadEqualScale(texts, scratch, W, H);
    return texts;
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

std::optional<FieldTexts> Zoomed(const FieldTexts& texts, int notches, int32_t W, int32_t H) {
    try {
        const WindowRange zoomed =
            ZoomWindow(NumberOf(texts, Field::X1), NumberOf(texts, Field::X2), NumberOf(texts, Field::Y1),
                       NumberOf(texts, Field::Y2), std::pow(kZoomPerNotch, notches), W, H);
        return WithWindow(texts, zoomed, W, H);
    } catch (const FloatingPointFault&) {
        return std::nullopt;
    }
}

FieldTexts AtHome(const FieldTexts& texts, int32_t W, int32_t H) {
    FieldTexts home = texts;
    for (const Field field : {Field::Alfa, Field::Beta, Field::X1, Field::X2, Field::Y1})
        TextOf(home, field) = Describe(field).initialText;
    try {
        TDraw3D scratch;
        TextOf(home, Field::Y2) = ReadEqualScale(home, scratch, W, H);
    } catch (const FloatingPointFault&) {
        // Y2 keeps its text.
    }
    return home;
}

std::optional<FieldTexts> Fitted(const FieldTexts& texts, AxisMethod method, int32_t W, int32_t H) {
    try {
        TDraw3D scratch;
        StartScene scene;
        scene.Method = method;
        ReadSetting(texts, scratch, scene);
        scratch.SetView(scene.Alfa, scene.Beta);
        ReadBox(texts, scene);
        return WithWindow(texts, FitTurn(scratch, scene, W, H), W, H);
    } catch (const FloatingPointFault&) {
        return std::nullopt;
    }
}
