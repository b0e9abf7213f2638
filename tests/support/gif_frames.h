/*
 * DecodeGif gives giflib a Reading as its user data, and DGifSlurp pulls the whole file through
 * ReadBytes before any frame is composed. One canvas then carries over from image to image, and a
 * copy of it is kept after each, so frames and delays share their indices.
 */
#pragma once

// An animated GIF decoded with giflib's decoder, every frame composed as a
// viewer shows it: each draws its rectangle over the previous one, leaving
// its transparent pixels as they were.
#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct DecodedGif {
    int width = 0, height = 0;
    std::vector<std::vector<uint8_t>> frames;  // composed, blue green red by row
    std::vector<int> delays;                   // hundredths of a second
    bool loopsForever = false;
};

namespace gif_frames {

struct Reading {
    const std::string& bytes;
    size_t at = 0;
};

inline int ReadBytes(GifFileType* gif, GifByteType* into, int length) {
    auto& reading = *static_cast<Reading*>(gif->UserData);
    // Near the end fewer bytes are left than asked for: with 10 left and 16 wanted, 10 are copied
    // and returned, and giflib takes the short count as a read error.
    const size_t taken = std::min(static_cast<size_t>(length), reading.bytes.size() - reading.at);
    std::memcpy(into, reading.bytes.data() + reading.at, taken);
    reading.at += taken;
    return static_cast<int>(taken);
}

}  // namespace gif_frames

// No frames when the bytes are no GIF.
inline DecodedGif DecodeGif(const std::string& bytes) {
    DecodedGif decoded;
    gif_frames::Reading reading{bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&reading, gif_frames::ReadBytes, &error);
    if (!gif) return decoded;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return decoded;
    }
    decoded.width = gif->SWidth;
    decoded.height = gif->SHeight;
    std::vector<uint8_t> canvas(static_cast<size_t>(gif->SWidth) * gif->SHeight * 3, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif, i, &control);
        decoded.delays.push_back(control.DelayTime);
        // An image's own colour table takes precedence over the file's global one.
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        for (int y = 0; y < image.ImageDesc.Height; ++y) {
            for (int x = 0; x < image.ImageDesc.Width; ++x) {
                const int index = image.RasterBits[y * image.ImageDesc.Width + x];
                if (index == control.TransparentColor) continue;
                const GifColorType colour = map->Colors[index];
                // The rectangle's offset is in canvas pixels: at width 500, the first pixel of an
                // image at Left 20, Top 10 starts at byte (10 * 500 + 20) * 3 = 15060.
                uint8_t* pixel = &canvas[(static_cast<size_t>(image.ImageDesc.Top + y) * gif->SWidth +
                                          image.ImageDesc.Left + x) * 3];
                pixel[0] = colour.Blue, pixel[1] = colour.Green, pixel[2] = colour.Red;
            }
        }
        decoded.frames.push_back(canvas);
        for (int e = 0; e < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = image.ExtensionBlocks[e];
            // giflib keeps the loop count as a separate block after the application's name, hence
            // the look at e + 1. Its bytes are 1, then the count, low byte first; a count of 0
            // means endless.
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && e + 1 < image.ExtensionBlockCount) {
                const ExtensionBlock& loop = image.ExtensionBlocks[e + 1];
                decoded.loopsForever = loop.ByteCount == 3 && loop.Bytes[0] == 1 && loop.Bytes[1] == 0 && loop.Bytes[2] == 0;
            }
        }
    }
    // Closing frees the saved images and colour maps, so it must follow the last use of them.
    DGifCloseFile(gif, &error);
    return decoded;
}
