#pragma once

#include <optional>
#include <string>

#include "rotaxis/axis_rotation.h"
#include "rotaxis/scene_view.h"
#include "rotaxis/types.h"

namespace rotaxis {

inline constexpr double kDefaultEyeDistance = 40;

// A turn as a picture shows it: the box as read, the axis, one step's matrix
// M, and the step on show (the box turned `step` times by M).
struct TurnShown {
    TBox startBox{};
    TPoint3D P{}, Q{};
    std::optional<TMatrix4> M;  // none when the axis gives no turn
    int step = 0;           // from 0 to kFrameCount
    bool finished = false;  // the whole turn drawn: only the trace stays
    // The message of the fault that ended the Start while it drew the
    // static scene, before it had M; empty otherwise.
    std::string staticSceneFault;
};

// What a Start reads and turns. Nested Starts share one: a Start begun while
// another waits for a frame leaves its last position for the outer one to go
// on from.
struct StartScene {
    TBox Box{};         // the current position; corners carry w = 1
    TBox NewBox{};      // the next position
    double Alfa = 0;    // horizontal viewing angle, degrees
    double Beta = 0;    // vertical viewing angle, degrees
    TPoint3D P{}, Q{};  // the axis of the turn
    Projection Kind = Projection::Parallel;
    double EyeDistance = kDefaultEyeDistance;  // from the origin, for the central and spherical kinds
    AxisMethod Method = AxisMethod::Classic;   // how the turn finds its alignment angles
    // The turn as the picture shows it, for drawings of the scene other than
    // the picture; none until a Start has read the box and the axis.
    std::optional<TurnShown> Shown;
};

// The pixel mapping and the camera of a Start: the mapping from the view's
// visible window, the axonometric view from the scene's angles, then the
// scene's projection kind with the eye at its distance toward the viewer.
void SetUpView(SceneView& view, const StartScene& scene);

}  // namespace rotaxis
