#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "rotaxis/picture.h"

struct GifFileType;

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

// What a GIF encoder makes: the whole file, or why it could not.
struct GifFile {
    std::string bytes;
    std::string problem;  // empty when the bytes are the whole file
};

// Encodes an animation that loops for ever into the bytes of a GIF file, in
// memory: a global palette, the loop extension, then for each frame its delay
// and the rectangle whose pixels really changed, the pixels in it that did
// not change transparent. It owns the library's encoder: it can be moved, not
// copied, and a moved-from encoder may only be destroyed or assigned to.
class GifEncoder {
public:
    // Every colour of every frame must be in the palette.
    GifEncoder(GifPalette palette, int32_t width, int32_t height);
    GifEncoder(GifEncoder&&) noexcept;
    GifEncoder& operator=(GifEncoder&&) noexcept;
    ~GifEncoder();

    // A frame: the picture, of the encoder's size, with the pixels that may
    // have changed since the previous frame inside `changed` (the first frame
    // is taken whole), shown for `hundredths` of a second.
    void AddFrame(const rotaxis::Picture& picture, const rotaxis::PixelRect& changed, int hundredths);
    // Ends the file; the encoder takes no more frames.
    GifFile Finish();

private:
    struct Closer {
        void operator()(GifFileType* gif) const;
    };
    void Fail();
    bool HasPrevious() const { return !previous_.empty(); }
    uint32_t PreviousAt(int32_t x, int32_t y) const { return previous_[static_cast<size_t>(y) * width_ + x]; }
    rotaxis::PixelRect ReallyChanged(const rotaxis::Picture& picture, const rotaxis::PixelRect& area) const;
    void KeepAsPrevious(const rotaxis::Picture& picture, const rotaxis::PixelRect& area);

    GifPalette palette_;
    int32_t width_, height_;
    // Where the library appends the file; it keeps its address, so that the
    // encoder can move. Declared before gif_, which writes into it as it closes.
    std::unique_ptr<std::string> bytes_;
    std::unique_ptr<GifFileType, Closer> gif_;
    std::string problem_;
    // The colours as the previous frame left them, to find what really changed.
    std::vector<uint32_t> previous_;
};
