#pragma once

#include <array>
#include <optional>

#include "rotaxis/axis_rotation.h"
#include "rotaxis/floating_point.h"
#include "rotaxis/types.h"

namespace rotaxis {

// How the rotation about PQ is composed, for showing it: the axis, the two
// alignment angles, the seven factors and their product M, which is bit for
// bit the matrix the turn uses; an independent check by Rodrigues' formula;
// and, where the composition cannot be built, which factor fails and why.
struct Decomposition {
    TPoint3D P{}, Q{};
    double dx = 0, dy = 0, dz = 0, r = 0;  // d = Q - P, r = sqrt(dx^2 + dy^2)
    double angle = 0;                      // radians
    AxisMethod method = AxisMethod::Classic;
    std::optional<AlignmentAngles> aligned;
    static constexpr std::array<const char*, 7> kFactorNames{"T(-P)",      "Rz(phi)",   "Ry(theta)", "Rz(angle)",
                                                             "Ry(-theta)", "Rz(-phi)", "T(P)"};
    std::optional<std::array<TMatrix4, 7>> factors;
    std::optional<TMatrix4> M;
    // The axis direction after Rz(phi), (r, 0, dz), and after Ry(theta),
    // onto the z axis.
    std::optional<TPoint3D> afterPhi, afterTheta;
    // The same turn by Rodrigues' formula about the unit axis oriented toward
    // its end higher in z (from P toward Q when both are as high), wrapped
    // between T(-P) and T(P); none for P = Q.
    std::optional<TMatrix4> rodrigues;
    double largestDifference = 0;  // between M and the Rodrigues matrix
    double drift = 0;              // between M applied kFrameCount times and the identity
    // The fault a Start would meet, with its message and where it arises;
    // none when M can be composed.
    std::optional<FloatingPointFault> fault;
    // With the classic method failing: the angles atan2 finds, for showing
    // next to the failure; none for P = Q.
    std::optional<AlignmentAngles> byAtan2;
    // How many of the seven factors can be formed, in order: all of them, or
    // those before the one that fails (Rz(phi) or Ry(theta)), with the
    // angles found so far: phi alone when only theta fails.
    int formed = 0;
    AlignmentAngles reached{};
};

Decomposition Decompose(const TPoint3D& P, const TPoint3D& Q, double angle,
                        AxisMethod method = AxisMethod::Classic);

// A turn given in degrees (the check angle) in radians. The whole turns go
// first, in degrees, where fmod drops them exactly; converting a huge angle
// first would leave only the rounding of its radians. An angle within one
// turn converts as it always did, bit for bit.
double TurnRadians(double degrees);

// The scene as the decomposition carries it: P, Q and the corners of a box.
struct DecompositionStage {
    TPoint3D P{}, Q{};
    TBox box{};
};

// P, Q and `box` after the first `whole` factors and the fraction t (0 to 1)
// of the next one, each from AxisRotationFactor. The whole factors are
// multiplied from the left as the turn composes M, so that after all seven
// the box is turned by M itself. Asks for no factor beyond d.formed (whole
// is cut to it, and t to 0 there). Raises an overflow beyond the doubles.
DecompositionStage StageOf(const Decomposition& d, const TBox& box, int whole, double t);

}  // namespace rotaxis
