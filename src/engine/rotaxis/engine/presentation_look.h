#pragma once

#include "rotaxis/scene_outline.h"

namespace rotaxis {

// How a drawing of the scene looks, besides the 500 x 500 picture.
struct PresentationLook {
    enum class Palette { Program, ColourBlind };

    rotaxis::OutlineStyle style = rotaxis::OutlineStyle::Presentation;
    int lineWidth = 3;  // pixels, 1 to 6, for the presentation style
    bool labels = true;
    bool trace = true;          // the positions that the turn leaves standing
    bool turnedBox = false;     // the box turned by the hand-check angle
    bool cornerLabels = false;  // A to D' on the starting and the turned box
    Palette palette = Palette::Program;

    static constexpr int kThinnest = 1, kThickest = 6;
    // The pixel sizes of the look (the line width, the letters, the dots
    // and the arrowheads) hold where the drawing's smaller side is this
    // long, the Presentation window's first height; they grow and shrink in
    // proportion to it, so that a projector's 3840 x 2160 shows them as a
    // 960 x 540 window does.
    static constexpr double kDesignSide = 540;
};

}  // namespace rotaxis
