#pragma once

#include <array>

#include "rotaxis/types.h"

namespace rotaxis {

// The angles that carry the axis PQ onto the z axis: Rz(phi) turns it into
// the x-z plane on the side of positive x, then Ry(theta) onto z. Each is
// kept as a 40-bit real (StoreAngle40), as the turn uses them. An axis with
// Q.x = P.x, or with Q.z = P.z, raises a FloatingPointFault: division by
// zero, or an invalid operation when Q.y = P.y as well.
struct AlignmentAngles {
    double phi = 0, theta = 0;
};
AlignmentAngles AxisAlignment(const TPoint3D& P, const TPoint3D& Q);

// How phi and theta are found: the classic arctangents of dy/dx and r/dz,
// which fail for the axes above; or atan2 of the axis oriented toward its
// end higher in z, which finds them for every axis but P = Q and turns the
// same way wherever the classic method works. An axis parallel to the x-y
// plane has no higher end: it turns counter-clockwise seen from Q looking
// toward P. P = Q is an invalid operation.
enum class AxisMethod { Classic, Atan2 };
AlignmentAngles AxisAlignment(const TPoint3D& P, const TPoint3D& Q, AxisMethod method);

// The classic phi alone, which an axis parallel to the x-y plane still has
// though it has no theta. Faults as AxisAlignment for Q.x = P.x.
double ClassicPhi(const TPoint3D& P, const TPoint3D& Q);

// T(-P), Rz(phi), Ry(theta), Rz(angle), Ry(-theta), Rz(-phi), T(P).
std::array<TMatrix4, 7> AxisRotationFactors(const TPoint3D& P, const AlignmentAngles& aligned, double angle);
// Factor `index` (0 to 6) of those carried out to the fraction t: a move by
// t times its vector, a turn by t times its angle. At t = 1 it is the very
// factor above, for showing a factor played out little by little.
TMatrix4 AxisRotationFactor(int index, double t, const TPoint3D& P, const AlignmentAngles& aligned, double angle);

// The rotation by angle (radians) about the line through P and Q: the seven
// factors taken from left to right. Counter-clockwise seen from the end of
// the axis that lies higher in z, so swapping P and Q gives the same matrix.
// Faults as AxisAlignment.
TMatrix4 AxisRotation(const TPoint3D& P, const TPoint3D& Q, double angle);
TMatrix4 AxisRotation(const TPoint3D& P, const TPoint3D& Q, double angle, AxisMethod method);

}  // namespace rotaxis
