#include <algorithm>
#include <cstdlib>
#include <type_traits>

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
    const int64_t kFirst = static_cast<int64_t>(start / twiceLa);
    const int64_t remainderFirst = static_cast<int64_t>(start % twiceLa);
    // The pen's bytes in the picture's order, taken once: a write to a pixel
    // could otherwise be the pen's colour for all the compiler knows.
    const uint8_t pen[3] = {static_cast<uint8_t>(Pen.Color >> 16), static_cast<uint8_t>(Pen.Color >> 8),
                            static_cast<uint8_t>(Pen.Color)};
    // The walk keeps the byte offset of its pixel, stepping it along with the
    // coordinates; it is read only where the pixel lies inside the picture.
    const auto stride = static_cast<int64_t>(picture_.BytesPerLine());
    const int64_t aStep = sa * (xMajor ? 3 : stride);
    const int64_t bStep = sb * (xMajor ? stride : 3);
    uint8_t* const bytes = picture_.Row(0);
    // The line is monotone in both coordinates: its first and last painted
    // pixels span what it touched. The walk keeps them in locals of its own,
    // which stay in registers.
    struct Span {
        bool painted = false;
        int64_t aFirst = 0, bFirst = 0, aLast = 0, bLast = 0;
    };
    auto walk = [&](auto invert) {
        Span span;
        int64_t a = a0 + sa * first;
        int64_t b = b0 + sb * kFirst;
        int64_t offset = xMajor ? b * stride + a * 3 : a * stride + b * 3;
        int64_t remainder = remainderFirst;
        for (int64_t i = first; i <= last; ++i) {
            if (b >= 0 && b < bLimit) {
                uint8_t* pixel = bytes + offset;
                if constexpr (decltype(invert)::value) {
                    pixel[0] = static_cast<uint8_t>(~(pen[0] ^ pixel[0]));
                    pixel[1] = static_cast<uint8_t>(~(pen[1] ^ pixel[1]));
                    pixel[2] = static_cast<uint8_t>(~(pen[2] ^ pixel[2]));
                } else {
                    pixel[0] = pen[0];
                    pixel[1] = pen[1];
                    pixel[2] = pen[2];
                }
                if (!span.painted) {
                    span.aFirst = a;
                    span.bFirst = b;
                    span.painted = true;
                }
                span.aLast = a;
                span.bLast = b;
            }
            a += sa;
            offset += aStep;
            remainder += 2 * lb;
            if (remainder >= twiceLa) {
                remainder -= twiceLa;
                b += sb;
                offset += bStep;
            }
        }
        return span;
    };
    const auto [painted, aFirst, bFirst, aLast, bLast] =
        Pen.Mode == PenMode::NotXor ? walk(std::true_type{}) : walk(std::false_type{});
    if (!painted) return {};
    const int64_t aLow = std::min(aFirst, aLast), bLow = std::min(bFirst, bLast);
    const auto aSpan = static_cast<int32_t>(std::max(aFirst, aLast) - aLow + 1);
    const auto bSpan = static_cast<int32_t>(std::max(bFirst, bLast) - bLow + 1);
    if (xMajor) return {static_cast<int32_t>(aLow), static_cast<int32_t>(bLow), aSpan, bSpan};
    return {static_cast<int32_t>(bLow), static_cast<int32_t>(aLow), bSpan, aSpan};
}

}  // namespace rotaxis
