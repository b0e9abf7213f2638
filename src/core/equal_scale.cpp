/*
 * Extends Y1 to a Y2 that gives both axes one scale: X 0 to 4, Y1 1, W 200, H 100 give 3.
 */
#include "rotaxis/equal_scale.h"

#include "rotaxis/floating_point.h"

namespace rotaxis {

double EqualScaleY2(double X1, double X2, double Y1, int32_t W, int32_t H) {
    const Extended t = H * (Extended{X2} - X1);
    return WithFaultSite([&] { return StoreDouble(Quotient(t, W) + Y1); },
                         [W] { return FaultSite{.operation = FaultOperation::EqualScaleY2, .count = W}; });
}

}  // namespace rotaxis
