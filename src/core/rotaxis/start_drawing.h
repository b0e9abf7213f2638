#pragma once

#include <optional>

#include "rotaxis/axis_rotation.h"
#include "rotaxis/draw3d.h"
#include "rotaxis/types.h"

namespace rotaxis {

// How a Start projects its segments. Parallel is the axonometric view of the
// two angles; the other two look from an eye on the viewing direction.
enum class Projection { Parallel, Central, Spherical };
inline constexpr double kDefaultEyeDistance = 40;

// A turn as a picture shows it: the box as read, the axis, one step's matrix
// M, and the step on show (the box turned `step` times by M).
struct TurnShown {
    TBox startBox{};
    TPoint3D P{}, Q{};
    std::optional<TMatrix4> M;  // none when the axis gives no turn
    int step = 0;           // from 0 to kFrameCount
    bool finished = false;  // the whole turn drawn: only the trace stays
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

// What a Start does when the wait of a frame ends.
struct AfterWait {
    enum class Then {
        Draw,    // draw the frame and go on
        Replay,  // draw the turn again, without waiting, to where `frame` waits, and wait there
        End,     // end the Start with the picture as it stands
    };
    Then then = Then::Draw;
    int frame = 0;         // for Replay, from 1 to kFrameCount
    bool newView = false;  // for Replay: set the view up again from the view's window and the scene

    static AfterWait DrawFrame() { return {}; }
    // In the view the run has, whatever the fields say now.
    static AfterWait ReplayTo(int frame) { return {Then::Replay, frame, false}; }
    static AfterWait ReplayInNewView(int frame) { return {Then::Replay, frame, true}; }
    static AfterWait EndStart() { return {Then::End, 0, false}; }
};

// What a Start needs from whoever runs it: a window, the fields, a clock.
class StartSteps {
public:
    virtual ~StartSteps() = default;
    // The view is about to be set up: a window makes itself visible.
    virtual void ShowView() {}
    // The box corners (w = 1) and P and Q into the scene. A fault ends the
    // Start with what was read before it kept.
    virtual void ReadBox(StartScene& scene) = 0;
    // Frame `frame` (1 to kFrameCount) has computed its next position in
    // NewBox; the picture shows step frame - 1. A window processes its
    // events and waits for the tick here; headless work returns at once.
    virtual AfterWait WaitFrame(int frame) = 0;
};

// The drawing of one Start on a view whose visible window X1, X2, Y1, Y2 and
// the scene's angles are already read: the picture white, the axes, the box
// and PQ in copy mode; then, in not-xor mode, the box turned once about PQ in
// kFrameCount steps, each position drawn and erased again but for every
// eighth, which stays as a trace. A replay in a new view sets the view up
// again from the view's window and the scene's angles and projection, so
// that the run so far shows in it. A FloatingPointFault ends it at the step
// where it arises, leaving the picture and the scene as they are then.
void DrawStart(TDraw3D& view, StartScene& scene, StartSteps& steps);

// The mapping, the axonometric view and the projection kind of a Start.
void SetUpView(TDraw3D& view, const StartScene& scene);

}  // namespace rotaxis
