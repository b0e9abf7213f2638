#pragma once

#include <functional>
#include <optional>

#include "rotaxis/engine/fault_explanation.h"
#include "rotaxis/engine/fields.h"
#include "rotaxis/scene_view.h"
#include "rotaxis/start_scene.h"

namespace rotaxis {

// What a recording is told of each picture: the view with its picture, the
// bounding box of the pixels drawn since the previous one (the whole picture
// the first time), the frame whose wait it shows (kFrameCount + 1:
// finished), and the turn as the picture shows it, for drawings in other
// styles.
struct RecordedFrame {
    const rotaxis::SceneView& view;
    rotaxis::PixelRect changed;
    int frame;
    const std::optional<rotaxis::TurnShown>& shown;
};
using FrameRecorder = std::function<void(const RecordedFrame& recorded)>;

// Plays the Start of the given texts and projection without waiting, on a
// picture of its own, and hands the recorder the picture as the window shows
// it while each frame waits, then the finished picture. A Start that faults
// hands over the picture as the fault leaves it and returns the fault;
// otherwise a report of no failure.
FaultReport RecordTurn(const FieldTexts& texts, rotaxis::Projection kind, double eyeDistance,
                       rotaxis::AxisMethod method, const FrameRecorder& record);

}  // namespace rotaxis
