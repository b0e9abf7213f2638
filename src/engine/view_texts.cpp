#include "rotaxis/engine/view_texts.h"

#include "rotaxis/animation.h"

namespace rotaxis {

std::string PictureStepDescription(int step) {
    return "step " + std::to_string(step) + " of " + std::to_string(rotaxis::kFrameCount);
}

namespace {

// The window's caption is spelt so on purpose. Kept whole in the binary
// (used), so that the package's override for the spelling always matches:
// an optimiser may otherwise split the text into pieces of instructions.
[[gnu::used]] constexpr char kViewCaption[] = "Rotation arround General Axis";

}  // namespace

std::string ViewCaption(std::optional<int> step, bool paused) {
    std::string caption = kViewCaption;
    if (step) caption += " \u2014 " + PictureStepDescription(*step);
    if (paused) caption += ", paused";
    return caption;
}

}  // namespace rotaxis
