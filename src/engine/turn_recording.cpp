#include "rotaxis/engine/turn_recording.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "rotaxis/core.h"

namespace rotaxis {

namespace {

// The union of the rectangles drawn since it was last taken.
class ChangedArea {
public:
    void Add(const PixelRect& rect) {
        if (rect.Empty()) return;
        if (area_.Empty()) {
            area_ = rect;
            return;
        }
        const int32_t left = std::min(area_.x, rect.x), top = std::min(area_.y, rect.y);
        const int32_t right = std::max(area_.x + area_.width, rect.x + rect.width);
        const int32_t bottom = std::max(area_.y + area_.height, rect.y + rect.height);
        area_ = {left, top, right - left, bottom - top};
    }
    PixelRect Take() { return std::exchange(area_, PixelRect{}); }

private:
    PixelRect area_;
};

}  // namespace

FaultReport RecordTurn(const FieldTexts& texts, Projection kind, double eyeDistance, AxisMethod method,
                   const FrameRecorder& record) {
    auto view = std::make_unique<SceneView>();
    view->SetPictureSize(kPictureSize, kPictureSize);
    ChangedArea changed;
    view->Image.SetChangeListener([&changed](const PixelRect& rect) { changed.Add(rect); });
    // The first picture handed over is new as a whole, even when a fault
    // comes before anything is drawn.
    changed.Add({0, 0, view->Image.Width(), view->Image.Height()});
    StartScene scene;
    scene.Kind = kind;
    scene.EyeDistance = eyeDistance;
    scene.Method = method;
    const FaultReport fault = ArithmeticFaultIn([&] {
        PlayFieldsWithoutWaiting(texts, *view, scene, kFrameCount + 1,
                                 [&](int frame) { record({*view, changed.Take(), frame, scene.Shown}); });
    });
    record({*view, changed.Take(), kFrameCount + 1, scene.Shown});
    return fault;
}

}  // namespace rotaxis
