#include "rotaxis/start_scene.h"

#include "rotaxis/floating_point.h"

namespace rotaxis {

void SetUpView(TDraw3D& view, const StartScene& scene) {
    view.SetWindow(view.X1, view.X2, view.Y1, view.Y2);
    view.SetView(scene.Alfa, scene.Beta);
    if (scene.Kind == Projection::Parallel) return;
    view.ProjKind = KindOfProjection(scene.Kind);
    view.Eye.x = StoreDouble(Extended{view.ViewDir.x} * scene.EyeDistance);
    view.Eye.y = StoreDouble(Extended{view.ViewDir.y} * scene.EyeDistance);
    view.Eye.z = StoreDouble(Extended{view.ViewDir.z} * scene.EyeDistance);
}

}  // namespace rotaxis
