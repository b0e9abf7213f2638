/*
 * Fits the window to the image, turns the camera by the scene's angles and, unless the projection
 * is parallel, places the eye.
 */
#include "rotaxis/start_scene.h"

#include "rotaxis/floating_point.h"

namespace rotaxis {

void SetUpView(SceneView& view, const StartScene& scene) {
    view.Mapping.Fit(view.Window, view.Image.Width(), view.Image.Height());
    Camera& camera = view.Camera;
    camera.SetAxonometric(scene.Alfa, scene.Beta);
    // A parallel projection stops here: Kind and Eye stay as the calls above left them.
    if (scene.Kind == Projection::Parallel) return;
    camera.Kind = KindOfProjection(scene.Kind);
    camera.Eye.x = StoreDouble(Extended{camera.TowardViewer.x} * scene.EyeDistance);
    camera.Eye.y = StoreDouble(Extended{camera.TowardViewer.y} * scene.EyeDistance);
    camera.Eye.z = StoreDouble(Extended{camera.TowardViewer.z} * scene.EyeDistance);
}

}  // namespace rotaxis
