#include "rotaxis/engine/presentation_scene.h"

#include "rotaxis/floating_point.h"

namespace rotaxis {

std::optional<TurnShown> FieldsScene(const FieldTexts& texts, const StartScene& settings, SceneView& view) {
    StartScene scene;
    scene.Kind = settings.Kind;
    scene.EyeDistance = settings.EyeDistance;
    scene.Method = settings.Method;
    try {
        PlayFieldsWithoutWaiting(texts, view, scene, 1);
    } catch (const FloatingPointFault&) {
        // What the Start had recorded when it faulted tells the legend why.
    }
    return scene.Shown;
}

std::string FieldsSceneLegend() { return "before the turn: Space or Start turns the box about PQ"; }

std::string FieldsSceneOnPaper() { return "The box and the axis PQ before the turn"; }

}  // namespace rotaxis
