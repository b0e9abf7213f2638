#pragma once

#include <functional>

#include "rotaxis/scene_view.h"
#include "rotaxis/start_scene.h"
#include "rotaxis/turn_player.h"
#include "rotaxis/types.h"

// The control panel's initial values.
namespace initial_scene {

inline constexpr rotaxis::TBox kBox{{{0, 0, 3, 1}, {1, 0, 3, 1}, {1, 5, 3, 1}, {0, 5, 3, 1},
                                     {0, 0, 8, 1}, {1, 0, 8, 1}, {1, 5, 8, 1}, {0, 5, 8, 1}}};
inline constexpr rotaxis::TPoint3D kP{1, 1, -15, 0};
inline constexpr rotaxis::TPoint3D kQ{10, 20, 20, 0};
inline constexpr double kAlfa = 30, kBeta = 20;
inline constexpr double kX1 = -10, kX2 = 20, kY1 = -15, kY2 = 15;

// A view as a Start with the initial values leaves it before drawing: a
// white 500 x 500 picture, the visible window and the viewing angles set.
inline void PrepareView(rotaxis::SceneView& view) {
    view.SetPictureSize(500, 500);
    view.Window = {kX1, kX2, kY1, kY2};
    view.Mapping.Fit(view.Window, 500, 500);
    view.Camera.SetAxonometric(kAlfa, kBeta);
}

// The visible window and the angles, as the fields first read, into the view
// (given a 500 x 500 picture if it has none) and the scene: what a Start
// reads before its player begins.
inline void ReadSetting(rotaxis::SceneView& view, rotaxis::StartScene& scene) {
    if (view.Image.Width() == 0) view.SetPictureSize(500, 500);
    view.Window = {kX1, kX2, kY1, kY2};
    scene.Alfa = kAlfa;
    scene.Beta = kBeta;
}

// The corners and the axis as the fields first read.
inline void ReadBox(rotaxis::StartScene& scene) {
    scene.Box = kBox;
    scene.P = kP;
    scene.Q = kQ;
}

// The program's Start of the initial values without a window or a clock:
// whatever the test wants is done while each frame waits.
class Start {
public:
    explicit Start(std::function<void(int frame)> whileWaiting = [](int) {})
        : whileWaiting_(std::move(whileWaiting)) {}

    void Run(rotaxis::SceneView& view, rotaxis::StartScene& scene, int endAt = rotaxis::kFrameCount + 1) const {
        ReadSetting(view, scene);
        rotaxis::PlayWithoutWaiting(view, scene, ReadBox, endAt, whileWaiting_);
    }

private:
    std::function<void(int)> whileWaiting_;
};

}  // namespace initial_scene
