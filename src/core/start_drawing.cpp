#include "rotaxis/start_drawing.h"

#include "rotaxis/animation.h"
#include "rotaxis/axis_rotation.h"
#include "rotaxis/transforms.h"

namespace rotaxis {
namespace {

void DrawBoxInBlue(TDraw3D& view, const TBox& box) {
    view.DrawBox(box, kBoxColour.red, kBoxColour.green, kBoxColour.blue);
}

}  // namespace

void DrawStart(TDraw3D& view, StartScene& scene, StartSteps& steps) {
    Canvas& canvas = view.Image.Canvas;

    // The static scene, in copy mode. The box is read after the view is set
    // up, so a fault in a box field leaves a white picture.
    canvas.Pen.Mode = PenMode::Copy;
    view.FillPicture(kBackground.red, kBackground.green, kBackground.blue);
    steps.ShowView();
    view.SetWindow(view.X1, view.X2, view.Y1, view.Y2);
    view.SetView(scene.Alfa, scene.Beta);
    steps.ReadBox(scene);
    DrawAxes(view);
    DrawBoxInBlue(view, scene.Box);
    view.Line3D(scene.P, scene.Q, kAxisPQColour.red, kAxisPQColour.green, kAxisPQColour.blue);

    // The turn, in not-xor mode: drawing a position again erases it. The
    // starting box vanishes here and comes back with the first erase.
    canvas.Pen.Mode = PenMode::NotXor;
    DrawBoxInBlue(view, scene.Box);
    const TMatrix4 M = AxisRotation(scene.P, scene.Q, kRotationStep);
    for (int frame = 1; frame <= kFrameCount; ++frame) {
        scene.NewBox = TransformBox(scene.Box, M);
        steps.WaitFrame(frame);
        if (frame % kTracePeriod != 0) DrawBoxInBlue(view, scene.Box);
        DrawBoxInBlue(view, scene.NewBox);
        scene.Box = scene.NewBox;
    }
    DrawBoxInBlue(view, scene.Box);
}

}  // namespace rotaxis
