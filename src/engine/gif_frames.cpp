/*
 * Turns the pictures of a recorded turn into GIF frames of palette indices. GifPalette gives each
 * colour a number, and GifFrames remembers the previous picture, so that a later frame covers only
 * what changed and marks equal pixels as transparent. PlayTurnAsGif replays the turn twice, first
 * to fill the palette and then to make the frames. A colour must be added before IndexOf is asked
 * for it, and pictures must be passed to Next in their order, since each frame builds on the one
 * before.
 */
#include "rotaxis/engine/gif_frames.h"

#include <algorithm>

#include "rotaxis/animation.h"
#include "rotaxis/engine/turn_recording.h"

namespace rotaxis {

using rotaxis::Picture;
using rotaxis::PixelRect;

uint32_t ColourAt(const Picture& picture, int32_t x, int32_t y) {
    // A pixel takes three bytes, blue first: the bytes 0x10, 0x20, 0x30 give 0x302010.
    const uint8_t* pixel = picture.Row(y) + 3 * static_cast<size_t>(x);
    return uint32_t{pixel[2]} << 16 | uint32_t{pixel[1]} << 8 | pixel[0];  // red, green, blue
}

bool GifPalette::Add(uint32_t colour) {
    // A known colour is accepted even when the palette is full. In a run of equal pixels last_
    // answers without a search in the map.
    if (colour == last_ || index_.count(colour)) return true;
    if (static_cast<int>(colours_.size()) == kMaxColours) return false;
    const auto index = static_cast<uint8_t>(colours_.size());
    index_.emplace(colour, index);
    colours_.push_back(colour);
    last_ = colour;
    lastIndex_ = index;
    return true;
}

bool GifPalette::AddColoursOf(const Picture& picture, const PixelRect& area) {
    bool fits = true;
    for (int32_t y = area.y; y < area.y + area.height; ++y)
        for (int32_t x = area.x; x < area.x + area.width; ++x) fits &= Add(ColourAt(picture, x, y));
    return fits;
}

uint8_t GifPalette::IndexOf(uint32_t colour) {
    if (colour != last_) {
        last_ = colour;
        // at() throws for a colour that was never added.
        lastIndex_ = index_.at(colour);
    }
    return lastIndex_;
}

int GifPalette::TableSize() const {
    // Doubles up to the first power of two that is large enough: a Size() of 5 gives 8.
    int size = 2;
    while (size < Size()) size *= 2;
    return size;
}

PixelRect GifFrames::ReallyChanged(const Picture& picture, const PixelRect& area) const {
    if (!HasPrevious()) return area;
    // The bounds start inside out, so that the first differing pixel sets all four. An area at x =
    // 10 with width 5 starts with left = 15 and right = 9.
    int32_t left = area.x + area.width, right = area.x - 1, top = area.y + area.height, bottom = area.y - 1;
    for (int32_t y = area.y; y < area.y + area.height; ++y) {
        for (int32_t x = area.x; x < area.x + area.width; ++x) {
            if (ColourAt(picture, x, y) == PreviousAt(x, y)) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    // The bounds are still inside out: no pixel differs.
    if (right < left) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

void GifFrames::KeepAsPrevious(const Picture& picture, const PixelRect& area) {
    for (int32_t y = area.y; y < area.y + area.height; ++y)
        for (int32_t x = area.x; x < area.x + area.width; ++x)
            previous_[static_cast<size_t>(y) * width_ + x] = ColourAt(picture, x, y);
}

GifFrame GifFrames::Next(const Picture& picture, const PixelRect& changed, GifPalette& palette) {
    const bool first = !HasPrevious();
    GifFrame frame;
    frame.area = first ? PixelRect{0, 0, width_, height_} : ReallyChanged(picture, changed);
    const bool unchanged = frame.area.Empty();
    // An image needs at least one pixel. A single transparent one changes nothing on the screen
    // but still carries the frame's delay.
    if (unchanged) frame.area = {0, 0, 1, 1};
    frame.transparent = !first;
    const PixelRect& area = frame.area;
    frame.indices.reserve(static_cast<size_t>(area.width) * static_cast<size_t>(area.height));
    for (int32_t y = area.y; y < area.y + area.height; ++y) {
        for (int32_t x = area.x; x < area.x + area.width; ++x) {
            const uint32_t colour = ColourAt(picture, x, y);
            // unchanged is tested first because the pixel at 0, 0 may lie outside the area that
            // was compared.
            const bool asBefore = !first && (unchanged || colour == PreviousAt(x, y));
            frame.indices.push_back(asBefore ? palette.Transparent() : palette.IndexOf(colour));
        }
    }
    if (first) previous_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    // Copying the frame's area is enough, since the rest of the compared area was found equal to
    // the previous picture.
    if (!unchanged) KeepAsPrevious(picture, area);
    return frame;
}

// Frame kFrameCount + 1 stays for two seconds. For the others a larger speed means a longer delay:
// 5 gives 10 hundredths.
int TurnFrameHundredths(int frame, int speed) { return frame == rotaxis::kFrameCount + 1 ? 200 : speed * 2; }

TurnGif PlayTurnAsGif(const FieldTexts& texts, rotaxis::Projection kind, double eyeDistance, int speed,
                      rotaxis::AxisMethod method, const std::function<void(const GifPalette&)>& begin,
                      const std::function<void(const GifFrame&, int hundredths)>& take) {
    // The palette must come before the frames: a first replay collects the
    // colours, a second one makes the frames. A replay takes about a
    // millisecond, and no frame is kept longer than its encoding.
    TurnGif outcome;
    GifPalette palette;
    bool paletteFull = false;
    outcome.fault = RecordTurn(texts, kind, eyeDistance, method, [&](const RecordedFrame& recorded) {
        paletteFull |= !palette.AddColoursOf(recorded.view.Image, recorded.changed);
    });
    // With a full palette neither begin nor take is called. A fault alone does not end the
    // function here: what the replay records is still passed on.
    if (paletteFull) {
        outcome.problem = "the turn shows more than " + std::to_string(GifPalette::kMaxColours) +
                          " colours, more than a GIF holds";
        return outcome;
    }
    begin(palette);
    GifFrames frames(rotaxis::kPictureSize, rotaxis::kPictureSize);
    // The arguments must be those of the first replay, because IndexOf knows only the colours
    // collected there. The fault is already in outcome.
    RecordTurn(texts, kind, eyeDistance, method, [&](const RecordedFrame& recorded) {
        take(frames.Next(recorded.view.Image, recorded.changed, palette), TurnFrameHundredths(recorded.frame, speed));
    });
    return outcome;
}

}  // namespace rotaxis
