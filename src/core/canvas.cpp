#include <algorithm>
#include <cstdlib>

#include "rotaxis/picture.h"

namespace rotaxis {
namespace {

// Products of two 33-bit line lengths need more than 64 bits.
__extension__ typedef __int128 Int128;

}  // namespace

void Canvas::MoveTo(int32_t x, int32_t y) { position_ = {x, y}; }

void Canvas::LineTo(int32_t x, int32_t y) {
    const PixelRect changed = DrawLine(position_.x, position_.y, x, y);
    position_ = {x, y};
    picture_.MarkChanged(changed);
}

void Canvas::Paint(int32_t x, int32_t y) {
    uint8_t* pixel = picture_.Row(y) + static_cast<size_t>(x) * 3;
    const uint8_t red = Pen.Color & 0xFF;
    const uint8_t green = (Pen.Color >> 8) & 0xFF;
    const uint8_t blue = (Pen.Color >> 16) & 0xFF;
    if (Pen.Mode == PenMode::Copy) {
        pixel[0] = blue;
        pixel[1] = green;
        pixel[2] = red;
    } else {
        pixel[0] = static_cast<uint8_t>(~(blue ^ pixel[0]));
        pixel[1] = static_cast<uint8_t>(~(green ^ pixel[1]));
        pixel[2] = static_cast<uint8_t>(~(red ^ pixel[2]));
    }
}

// Bresenham's line along its major axis: step i (0 <= i < major length) covers
// the pixel (a0 + sa i, b0 + sb k(i)) with k(i) = floor((2 i lb + la) / (2 la)),
// the minor offset rounded with halves away from the start. The closed form
// lets the walk begin at the first step inside the picture.
PixelRect Canvas::DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int64_t dx = int64_t{x1} - x0;
    const int64_t dy = int64_t{y1} - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t la = std::llabs(xMajor ? dx : dy);
    const int64_t lb = std::llabs(xMajor ? dy : dx);
    if (la == 0) return {};
    const int64_t a0 = xMajor ? x0 : y0;
    const int64_t b0 = xMajor ? y0 : x0;
    const int64_t sa = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int64_t sb = (xMajor ? dy : dx) >= 0 ? 1 : -1;
    const int64_t aLimit = xMajor ? picture_.Width() : picture_.Height();
    const int64_t bLimit = xMajor ? picture_.Height() : picture_.Width();
    if (aLimit <= 0 || bLimit <= 0) return {};

    // The steps whose major coordinate lies inside the picture.
    int64_t first = sa > 0 ? -a0 : a0 - (aLimit - 1);
    int64_t last = sa > 0 ? aLimit - 1 - a0 : a0;
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, la - 1);
    if (first > last) return {};

    const int64_t twiceLa = 2 * la;
    const Int128 start = static_cast<Int128>(2 * first) * lb + la;
    int64_t k = static_cast<int64_t>(start / twiceLa);
    int64_t remainder = static_cast<int64_t>(start % twiceLa);
    // The line is monotone in both coordinates: its first and last painted
    // pixels span what it touched.
    bool painted = false;
    int64_t aFirst = 0, bFirst = 0, aLast = 0, bLast = 0;
    for (int64_t i = first; i <= last; ++i) {
        const int64_t b = b0 + sb * k;
        if (b >= 0 && b < bLimit) {
            const int64_t a = a0 + sa * i;
            if (xMajor) {
                Paint(static_cast<int32_t>(a), static_cast<int32_t>(b));
            } else {
                Paint(static_cast<int32_t>(b), static_cast<int32_t>(a));
            }
            if (!painted) {
                aFirst = a;
                bFirst = b;
                painted = true;
            }
            aLast = a;
            bLast = b;
        }
        remainder += 2 * lb;
        if (remainder >= twiceLa) {
            remainder -= twiceLa;
            ++k;
        }
    }
    if (!painted) return {};
    const int64_t aLow = std::min(aFirst, aLast), bLow = std::min(bFirst, bLast);
    const auto aSpan = static_cast<int32_t>(std::max(aFirst, aLast) - aLow + 1);
    const auto bSpan = static_cast<int32_t>(std::max(bFirst, bLast) - bLow + 1);
    if (xMajor) return {static_cast<int32_t>(aLow), static_cast<int32_t>(bLow), aSpan, bSpan};
    return {static_cast<int32_t>(bLow), static_cast<int32_t>(aLow), bSpan, aSpan};
}

}  // namespace rotaxis
