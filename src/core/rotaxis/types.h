#pragma once

#include <array>
#include <cstdint>

namespace rotaxis {

// A point in homogeneous coordinates. Box corners carry w = 1; projection,
// drawing and the vector operations read x, y and z only.
struct TPoint3D {
    double x{}, y{}, z{}, w{};
    friend bool operator==(const TPoint3D&, const TPoint3D&) = default;
};

// Corners A, B, C, D of one face, then A', B', C', D' of the opposite face;
// A' lies opposite A, and so on.
using TBox = std::array<TPoint3D, 8>;

// Row by row, [row][column]. Points are row vectors multiplied on the left,
// p' = p M, so row 3 carries a translation and in a product a b, a acts first.
using TMatrix4 = std::array<std::array<double, 4>, 4>;

// Coordinates in the picture plane: u to the right, v upward, in the units of space.
struct PlanePoint {
    double u{}, v{};
    friend bool operator==(const PlanePoint&, const PlanePoint&) = default;
};

}  // namespace rotaxis
