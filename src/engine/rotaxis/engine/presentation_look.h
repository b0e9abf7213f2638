#pragma once

#include "rotaxis/scene_outline.h"

// How a drawing of the scene looks, besides the 500 x 500 picture.
struct PresentationLook {
    enum class Palette { Program, ColourBlind };

    rotaxis::OutlineStyle style = rotaxis::OutlineStyle::Presentation;
    int lineWidth = 3;  // pixels, 1 to 6, for the presentation style
    bool labels = true;
    Palette palette = Palette::Program;

    static constexpr int kThinnest = 1, kThickest = 6;
};
