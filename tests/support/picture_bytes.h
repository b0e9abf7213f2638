#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "rotaxis/picture.h"

// One pixel as stored: blue, green, red.
using Pixel = std::array<uint8_t, 3>;
inline constexpr Pixel kWhite{255, 255, 255};

inline Pixel PixelAt(const rotaxis::Picture& picture, int32_t x, int32_t y) {
    const uint8_t* p = picture.Row(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

inline bool IsWhite(const rotaxis::Picture& picture, int32_t x, int32_t y) { return PixelAt(picture, x, y) == kWhite; }

// Every pixel's bytes, row after row, without the rows' padding.
inline std::vector<uint8_t> Snapshot(const rotaxis::Picture& picture) {
    std::vector<uint8_t> bytes;
    for (int32_t y = 0; y < picture.Height(); ++y)
        bytes.insert(bytes.end(), picture.Row(y), picture.Row(y) + 3 * picture.Width());
    return bytes;
}
