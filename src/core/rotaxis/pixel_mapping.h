#pragma once

#include <cstdint>

namespace rotaxis {

// A rectangle of the picture plane that a picture is to show: u from X1 at
// its left edge to X2 at its right, v from Y1 at its bottom edge to Y2 at its
// top. Edges given the other way round mirror the picture.
struct VisibleWindow {
    double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
};

// Where the picture plane lands in a picture's pixels: column ScaleX u +
// OffsetX and row OffsetY - ScaleY v, rounded to the nearest pixel, a half to the even one. Every
// field is 0 until Fit sets it. A FloatingPointFault ends an operation where
// it arises, with what was stored before it kept.
struct PixelMapping {
    double ScaleX = 0;   // pixels per unit of u
    double ScaleY = 0;   // pixels per unit of v
    double OffsetX = 0;  // pixel column of u = 0
    double OffsetY = 0;  // pixel row of v = 0

    // The window on a width x height picture: u = X1 to column 0, u = X2 to
    // column width, v = Y2 to row 0, v = Y1 to row height.
    void Fit(const VisibleWindow& window, int32_t width, int32_t height);
    int32_t Column(double u) const;
    int32_t Row(double v) const;
};

}  // namespace rotaxis
