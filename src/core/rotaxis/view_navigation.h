#pragma once

#include <cstdint>

#include "rotaxis/camera.h"
#include "rotaxis/start_scene.h"

namespace rotaxis {

// Moving about the scene: the viewing angles and the visible window that a
// drag, a wheel notch or a fit leaves in the fields. Results carry no more
// decimals than the fields show (two for angles, four for the window), so
// that what the fields say is what is drawn.

struct ViewAngles {
    double Alfa = 0, Beta = 0;
    friend bool operator==(const ViewAngles&, const ViewAngles&) = default;
};

// The angles turned by dAlfa and dBeta degrees. The view set-up reflects
// angles rather than bringing them into range, so the horizontal angle is
// wrapped into (0, 360], 360 standing for 0, where the view cannot be built,
// and the vertical one clamped into (0, 90], 0 stepped over to 0.01.
ViewAngles TurnView(ViewAngles from, double dAlfa, double dBeta);

// X1, X2 and Y1 of a visible window; Y2 follows from them.
struct WindowRange {
    double X1 = 0, X2 = 0, Y1 = 0;
    friend bool operator==(const WindowRange&, const WindowRange&) = default;
};

inline constexpr double kNarrowestWindow = 0.01;
inline constexpr double kWidestWindow = 1e6;
// One wheel notch magnifies or shrinks by this factor.
inline constexpr double kZoomPerNotch = 1.25;

// The window X1..X2, Y1..Y2 magnified `factor` times about its centre (a
// factor below 1 shrinks it), its width kept within kNarrowestWindow and
// kWidestWindow, its height that of a W x H picture at the same scale.
WindowRange ZoomWindow(double X1, double X2, double Y1, double Y2, double factor, int32_t W, int32_t H);
// The same before its ends are rounded to four decimals: a run of zooms
// that starts each from the last one's rounded window walks away.
WindowRange UnroundedZoomWindow(double X1, double X2, double Y1, double Y2, double factor, int32_t W, int32_t H);

// The smallest window, with a margin, that holds the origin, PQ and every
// position of the box in one turn about PQ, as the parallel projection of
// `camera` (already set up) shows them, turned as the scene's axis method
// finds the turn, at one scale in a W x H picture. When
// the axis cannot be turned about, it holds the starting box only.
WindowRange FitTurn(const Camera& camera, const StartScene& scene, int32_t W, int32_t H);

}  // namespace rotaxis
