#include "rotaxis/engine/view_texts.h"

#include "rotaxis/animation.h"

namespace rotaxis {

std::string PictureStepDescription(int step) {
    return "step " + std::to_string(step) + " of " + std::to_string(rotaxis::kFrameCount);
}

std::string ViewCaption(std::optional<int> step, bool paused) {
    // The caption's spelling is the program's own.
    std::string caption = "Rotation arround General Axis";
    if (step) caption += " \u2014 " + PictureStepDescription(*step);
    if (paused) caption += ", paused";
    return caption;
}

}  // namespace rotaxis
