#include "rotaxis/view_navigation.h"

#include <algorithm>
#include <cmath>

#include "rotaxis/animation.h"
#include "rotaxis/axis_rotation.h"
#include "rotaxis/floating_point.h"
#include "rotaxis/transforms.h"

namespace rotaxis {
namespace {

double RoundTo(double x, double unitsPerOne) { return std::round(x * unitsPerOne) / unitsPerOne; }

double WindowValue(double x) { return RoundTo(x, 1e4); }

// The window of width `width` centred on (cu, cv), at the scale of a W x H
// picture; a negative width mirrors it.
WindowRange Centred(double cu, double cv, double width, int32_t W, int32_t H) {
    const double height = width * H / W;
    return {cu - width / 2, cu + width / 2, cv - height / 2};
}

WindowRange Rounded(const WindowRange& window) {
    return {WindowValue(window.X1), WindowValue(window.X2), WindowValue(window.Y1)};
}

}  // namespace

ViewAngles TurnView(ViewAngles from, double dAlfa, double dBeta) {
    // Into (0, 360]: only an exact 0 cannot be built, and 360 is the same
    // view, so steps of 5 degrees stay on the multiples of 5.
    double alfa = std::fmod(RoundTo(from.Alfa + dAlfa, 100), 360.0);
    if (alfa <= 0) alfa += 360;
    double beta = std::clamp(RoundTo(from.Beta + dBeta, 100), 0.0, 90.0);
    if (beta == 0) beta = 0.01;
    return {alfa, beta};
}

WindowRange UnroundedZoomWindow(double X1, double X2, double Y1, double Y2, double factor, int32_t W, int32_t H) {
    // A mirrored window (X2 < X1) stays mirrored.
    const double width = std::copysign(std::clamp(std::fabs(X2 - X1) / factor, kNarrowestWindow, kWidestWindow),
                                       X2 - X1);
    return Centred((X1 + X2) / 2, (Y1 + Y2) / 2, width, W, H);
}

WindowRange ZoomWindow(double X1, double X2, double Y1, double Y2, double factor, int32_t W, int32_t H) {
    return Rounded(UnroundedZoomWindow(X1, X2, Y1, Y2, factor, W, H));
}

WindowRange FitTurn(const Camera& camera, const StartScene& scene, int32_t W, int32_t H) {
    double left = 0, right = 0, bottom = 0, top = 0;  // the origin
    auto hold = [&](const TPoint3D& point) {
        const PlanePoint p = camera.Project(point);
        left = std::min(left, p.u);
        right = std::max(right, p.u);
        bottom = std::min(bottom, p.v);
        top = std::max(top, p.v);
    };
    hold(scene.P);
    hold(scene.Q);
    TBox box = scene.Box;
    for (const TPoint3D& corner : box) hold(corner);
    try {
        const TMatrix4 M = AxisRotation(scene.P, scene.Q, kRotationStep, scene.Method);
        for (int step = 1; step <= kFrameCount; ++step) {
            box = TransformBox(box, M);
            for (const TPoint3D& corner : box) hold(corner);
        }
    } catch (const FloatingPointFault&) {
        // No turn: the static scene is all there is to hold.
    }
    constexpr double kMargin = 1.1;
    const double width = std::clamp(std::max(right - left, (top - bottom) * W / H) * kMargin, kNarrowestWindow,
                                    kWidestWindow);
    return Rounded(Centred((left + right) / 2, (bottom + top) / 2, width, W, H));
}

}  // namespace rotaxis
