#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "rotaxis/engine/fault_explanation.h"
#include "rotaxis/engine/fields.h"
#include "rotaxis/picture.h"
#include "rotaxis/start_scene.h"

namespace rotaxis {

// The frames of a GIF animation without the file around them, so that any
// GIF encoder, giflib's or a browser's, writes the same frames.

// The colours of an animation, in order of appearance, and one more index
// for "as the previous frame left it". A GIF holds 256 colours at most.
class GifPalette {
public:
    static constexpr int kMaxColours = 255;  // the 256th index is the transparent one

    // Adds a colour (0xRRGGBB) unless it is there; false when the palette is
    // full and the colour is not in it.
    bool Add(uint32_t colour);
    // Adds the colours of the pixels in `area`; false when one did not fit.
    bool AddColoursOf(const rotaxis::Picture& picture, const rotaxis::PixelRect& area);
    // The index of a colour that was added.
    uint8_t IndexOf(uint32_t colour);
    uint8_t Transparent() const { return static_cast<uint8_t>(colours_.size()); }
    // How many indices it uses, the transparent one included.
    int Size() const { return static_cast<int>(colours_.size()) + 1; }
    // How many entries the file's colour table has: the power of two, at
    // least 2, that holds every index.
    int TableSize() const;
    const std::vector<uint32_t>& Colours() const { return colours_; }

private:
    std::vector<uint32_t> colours_;
    std::unordered_map<uint32_t, uint8_t> index_;
    // The colour met last and its index: neighbouring pixels mostly share one.
    uint32_t last_ = 0xFFFFFFFF;
    uint8_t lastIndex_ = 0;
};

// The colour of a pixel as 0xRRGGBB.
uint32_t ColourAt(const rotaxis::Picture& picture, int32_t x, int32_t y);

// One frame as the file holds it: the rectangle whose pixels really changed
// since the previous frame (the whole picture first; one pixel, left as it
// was, when nothing changed, since the frame still takes its time), and its
// pixels row by row as indices of the palette, those that did not change
// transparent.
struct GifFrame {
    rotaxis::PixelRect area;
    bool transparent = false;  // false for the first frame, which is whole
    std::vector<uint8_t> indices;
};

// Finds what each picture of an animation changed since the one before.
class GifFrames {
public:
    GifFrames(int32_t width, int32_t height) : width_(width), height_(height) {}
    // The next frame of the picture, of the animation's size, whose pixels
    // that may have changed since the previous one lie inside `changed`.
    // Every colour must be in the palette.
    GifFrame Next(const rotaxis::Picture& picture, const rotaxis::PixelRect& changed, GifPalette& palette);

private:
    bool HasPrevious() const { return !previous_.empty(); }
    uint32_t PreviousAt(int32_t x, int32_t y) const { return previous_[static_cast<size_t>(y) * width_ + x]; }
    rotaxis::PixelRect ReallyChanged(const rotaxis::Picture& picture, const rotaxis::PixelRect& area) const;
    void KeepAsPrevious(const rotaxis::Picture& picture, const rotaxis::PixelRect& area);

    int32_t width_, height_;
    // The colours as the previous frame left them, to find what really changed.
    std::vector<uint32_t> previous_;
};

// How long a frame of the turn is shown, in hundredths of a second: the
// interval of the speed (speed x 20 ms), and the finished picture two
// seconds before the loop begins again.
int TurnFrameHundredths(int frame, int speed);

// Plays the Start of the texts twice without waiting, as RecordTurn does:
// once for the palette of the picture's own colours, handed to `begin`, and
// once for the frames, each handed to `take` with its time. A Start that
// faults gives the frames up to the fault and its fault; a turn of more
// colours than a GIF holds gives no frames, and says so in `problem`.
struct TurnGif {
    FaultReport fault;
    std::string problem;
};
TurnGif PlayTurnAsGif(const FieldTexts& texts, rotaxis::Projection kind, double eyeDistance, int speed,
                      rotaxis::AxisMethod method, const std::function<void(const GifPalette&)>& begin,
                      const std::function<void(const GifFrame&, int hundredths)>& take);

}  // namespace rotaxis
