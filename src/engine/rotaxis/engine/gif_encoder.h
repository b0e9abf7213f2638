#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "rotaxis/engine/gif_frames.h"
#include "rotaxis/picture.h"

// giflib's own.
struct GifFileType;

namespace rotaxis {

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
    // A frame whose changes were found already, with the encoder's palette.
    void AddFrame(const GifFrame& frame, int hundredths);
    // Ends the file; the encoder takes no more frames.
    GifFile Finish();

private:
    struct Closer {
        void operator()(::GifFileType* gif) const;
    };
    void Fail();

    GifPalette palette_;
    int32_t width_, height_;
    // Where the library appends the file; it keeps its address, so that the
    // encoder can move. Declared before gif_, which writes into it as it closes.
    std::unique_ptr<std::string> bytes_;
    std::unique_ptr<::GifFileType, Closer> gif_;
    std::string problem_;
    GifFrames frames_;
};

}  // namespace rotaxis
