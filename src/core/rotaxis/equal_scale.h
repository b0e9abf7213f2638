#pragma once

#include <cstdint>

namespace rotaxis {

// The top of the visible window that gives one unit the same length in pixels
// along both picture axes of a W x H client area: H (X2 - X1) / W + Y1, the
// product held in extended precision. W = 0 is a division by zero (an invalid
// operation when the product is 0 too).
double EqualScaleY2(double X1, double X2, double Y1, int32_t W, int32_t H);

}  // namespace rotaxis
