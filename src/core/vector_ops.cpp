/*
 * Difference, dot product and length of 3D points, computed in Extended and turned to double once
 * per stored value, by StoreDouble.
 */
#include "rotaxis/vector_ops.h"

#include "rotaxis/floating_point.h"

namespace rotaxis {

// Runs from a to b, not a minus b: x of 1 and 3 gives 2.
TPoint3D VecSub(const TPoint3D& a, const TPoint3D& b) {
    return {StoreDouble(Extended{b.x} - a.x), StoreDouble(Extended{b.y} - a.y), StoreDouble(Extended{b.z} - a.z), 0};
}

double VecDot(const TPoint3D& a, const TPoint3D& b) {
    return StoreDouble((Extended{a.x} * b.x + Extended{a.y} * b.y) + Extended{a.z} * b.z);
}

double VecLen(const TPoint3D& a) {
    return StoreDouble(SquareRoot((Extended{a.x} * a.x + Extended{a.y} * a.y) + Extended{a.z} * a.z));
}

}  // namespace rotaxis
