#include "rotaxis/engine/handout.h"

#include <numbers>
#include <utility>

#include "rotaxis/decomposition.h"
#include "rotaxis/engine/number_format.h"
#include "rotaxis/floating_point.h"
#include "rotaxis/start_scene.h"

namespace rotaxis {

namespace {

std::string Point(const TPoint3D& p) {
    return "(" + ShortestNumberText(p.x) + ", " + ShortestNumberText(p.y) + ", " + ShortestNumberText(p.z) + ")";
}

std::string Degrees(double radians) { return Decimals(radians * 180 / std::numbers::pi, 2) + "\u00b0"; }

}  // namespace

Millimetres SheetSize(const HandoutPage& page) {
    Millimetres sheet = page.paper == Paper::A4 ? Millimetres{210, 297} : Millimetres{215.9, 279.4};
    if (page.orientation == PaperOrientation::Landscape) std::swap(sheet.width, sheet.height);
    return sheet;
}

std::vector<std::string> HandoutCaption(const FieldTexts& texts, AxisMethod method, const std::string& description,
                                        const std::string& shown) {
    std::vector<std::string> lines;
    if (const std::string heading = description.substr(0, description.find('\n')); !heading.empty())
        lines.push_back(heading);
    StartScene scene;
    try {
        ReadBox(texts, scene);
        const Decomposition d = Decompose(scene.P, scene.Q, 0, method);
        lines.push_back("P = " + Point(scene.P) + ", Q = " + Point(scene.Q) +
                        ", d = Q \u2212 P = " + Point({d.dx, d.dy, d.dz}));
        const std::string how = method == AxisMethod::Atan2 ? "with atan2" : "with the arctangents";
        lines.push_back(d.aligned ? "\u03c6 = " + Degrees(d.aligned->phi) + ", \u03b8 = " + Degrees(d.aligned->theta) +
                                        ", found " + how
                                  : "\u03c6 and \u03b8 cannot be found " + how + ": " + d.fault->what());
    } catch (const FloatingPointFault& fault) {
        lines.push_back(std::string("The fields cannot be read: ") + fault.what());
    }
    if (!shown.empty()) lines.push_back(shown);
    return lines;
}

}  // namespace rotaxis
