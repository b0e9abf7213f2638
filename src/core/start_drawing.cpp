#include "rotaxis/start_drawing.h"

#include <string>

#include "rotaxis/animation.h"
#include "rotaxis/axis_rotation.h"
#include "rotaxis/floating_point.h"
#include "rotaxis/transforms.h"

namespace rotaxis {
namespace {

void DrawBoxInBlue(TDraw3D& view, const TBox& box) {
    view.DrawBox(box, kBoxColour.red, kBoxColour.green, kBoxColour.blue);
}

// The axes, the starting box and PQ in copy mode; then, in not-xor mode, the
// starting box once more, which makes it vanish until the first erase.
void DrawStaticScene(TDraw3D& view, const StartScene& scene) {
    Explaining([&] { DrawAxes(view); }, [] { return "It arose while drawing the axes."; });
    Explaining([&] { DrawBoxInBlue(view, scene.Box); }, [] { return "It arose while drawing the box."; });
    Explaining([&] { view.Line3D(scene.P, scene.Q, kAxisPQColour.red, kAxisPQColour.green, kAxisPQColour.blue); },
               [] { return "It arose while drawing the axis PQ."; });
    view.Image.Canvas.Pen.Mode = PenMode::NotXor;
    DrawBoxInBlue(view, scene.Box);
}

// Frame `frame` erases the previous position, unless it stays as a trace,
// and draws the next.
void DrawFrame(TDraw3D& view, StartScene& scene, int frame) {
    Explaining(
        [&] {
            if (frame % kTracePeriod != 0) DrawBoxInBlue(view, scene.Box);
            DrawBoxInBlue(view, scene.NewBox);
        },
        [frame] { return "It arose while drawing step " + std::to_string(frame) + " of the turn."; });
    scene.Box = scene.NewBox;
}

// The box turned once more by M, for the step that `frame` draws.
TBox TurnedBox(const TBox& box, const TMatrix4& M, int frame) {
    return Explaining([&] { return TransformBox(box, M); },
                      [frame] { return "It arose while turning the box for step " + std::to_string(frame) + "."; });
}

void ClearPicture(TDraw3D& view) {
    view.Image.Canvas.Pen.Mode = PenMode::Copy;
    view.FillPicture(kBackground.red, kBackground.green, kBackground.blue);
}

// The visible window a run was set up with; the axes take their lengths from it.
struct RunWindow {
    double X1, X2, Y1, Y2;
};

// The run drawn again from what it read to where frame `frame` waits: in a
// view set up anew, which the run keeps from then on, or in its own.
void ReplayTo(TDraw3D& view, StartScene& scene, const StartScene& read, RunWindow& window, const TMatrix4& M,
              int frame, bool newView) {
    ClearPicture(view);
    if (newView) {
        SetUpView(view, scene);
        window = {view.X1, view.X2, view.Y1, view.Y2};
    } else {
        view.X1 = window.X1, view.X2 = window.X2, view.Y1 = window.Y1, view.Y2 = window.Y2;
    }
    scene.Box = read.Box;
    scene.P = read.P;
    scene.Q = read.Q;
    DrawStaticScene(view, scene);
    for (int earlier = 1; earlier < frame; ++earlier) {
        scene.NewBox = TurnedBox(scene.Box, M, earlier);
        DrawFrame(view, scene, earlier);
    }
}

}  // namespace

void SetUpView(TDraw3D& view, const StartScene& scene) {
    view.SetWindow(view.X1, view.X2, view.Y1, view.Y2);
    view.SetView(scene.Alfa, scene.Beta);
    if (scene.Kind == Projection::Parallel) return;
    view.ProjKind = scene.Kind == Projection::Central ? 2 : 3;
    view.Eye.x = StoreDouble(Extended{view.ViewDir.x} * scene.EyeDistance);
    view.Eye.y = StoreDouble(Extended{view.ViewDir.y} * scene.EyeDistance);
    view.Eye.z = StoreDouble(Extended{view.ViewDir.z} * scene.EyeDistance);
}

void DrawStart(TDraw3D& view, StartScene& scene, StartSteps& steps) {
    // The static scene, in copy mode. The box is read after the view is set
    // up, so a fault in a box field leaves a white picture.
    scene.Shown.reset();
    ClearPicture(view);
    steps.ShowView();
    SetUpView(view, scene);
    steps.ReadBox(scene);
    const StartScene read = scene;
    scene.Shown = TurnShown{read.Box, read.P, read.Q, std::nullopt, 0, false};
    RunWindow window{view.X1, view.X2, view.Y1, view.Y2};
    DrawStaticScene(view, scene);

    // The turn: drawing a position again erases it.
    const TMatrix4 M = Explaining([&] { return AxisRotation(scene.P, scene.Q, kRotationStep, scene.Method); },
                                  [] { return "It arose while composing the matrix M of one step of the turn."; });
    for (int frame = 1; frame <= kFrameCount;) {
        scene.NewBox = TurnedBox(scene.Box, M, frame);
        // A Start nested in the wait records its own turn; this one takes
        // the record back before each wait.
        scene.Shown = TurnShown{read.Box, read.P, read.Q, M, frame - 1, false};
        const AfterWait next = steps.WaitFrame(frame);
        if (next.then == AfterWait::Then::End) return;
        if (next.then == AfterWait::Then::Replay) {
            scene.Shown = TurnShown{read.Box, read.P, read.Q, M, next.frame - 1, false};
            ReplayTo(view, scene, read, window, M, next.frame, next.newView);
            frame = next.frame;
            continue;
        }
        DrawFrame(view, scene, frame);
        ++frame;
    }
    Explaining([&] { DrawBoxInBlue(view, scene.Box); },
               [] { return "It arose while erasing the last position of the turn."; });
    scene.Shown = TurnShown{read.Box, read.P, read.Q, M, kFrameCount, true};
}

}  // namespace rotaxis
