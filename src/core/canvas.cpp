#include <algorithm>
#include <cstdlib>
#include <type_traits>

#include "rotaxis/picture.h"

namespace rotaxis {
namespace {

// Products of two 33-bit line lengths need more than 64 bits.
__extension__ typedef __int128 Int128;

// Quotients rounded down and up, for a positive divisor.
Int128 FloorQuotient(Int128 n, Int128 d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
Int128 CeilingQuotient(Int128 n, Int128 d) { return -FloorQuotient(-n, d); }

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
// lets the walk cover only the steps inside the picture.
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

    // The steps whose minor coordinate lies inside the picture too: the minor
    // offset k(i) never decreases, so they form one run of steps as well.
    const Int128 twiceLa = Int128{2} * la;
    const Int128 twiceLb = Int128{2} * lb;
    const Int128 kLow = sb > 0 ? -b0 : b0 - (bLimit - 1);
    const Int128 kHigh = sb > 0 ? bLimit - 1 - b0 : b0;
    if (lb == 0) {
        if (kLow > 0 || kHigh < 0) return {};
    } else {
        // k(i) >= kLow from the first step with 2 i lb >= 2 la kLow - la, and
        // k(i) <= kHigh up to the last step with 2 i lb < 2 la (kHigh + 1) - la.
        first = std::max(
            first, static_cast<int64_t>(std::clamp<Int128>(CeilingQuotient(twiceLa * kLow - la, twiceLb), 0, la)));
        last = std::min(last, static_cast<int64_t>(
                                  std::clamp<Int128>(FloorQuotient(twiceLa * (kHigh + 1) - la - 1, twiceLb), -1, la)));
    }
    if (first > last) return {};

    const auto minorOffset = [&](int64_t i) { return static_cast<int64_t>((twiceLb * i + la) / twiceLa); };
    const int64_t kFirst = minorOffset(first);
    const auto twiceLa64 = static_cast<int64_t>(twiceLa);
    int64_t remainder = static_cast<int64_t>((twiceLb * first + la) % twiceLa);
    // The pen's bytes in the picture's order, taken once: a write to a pixel
    // could otherwise be the pen's colour for all the compiler knows.
    const uint8_t pen[3] = {static_cast<uint8_t>(Pen.Color >> 16), static_cast<uint8_t>(Pen.Color >> 8),
                            static_cast<uint8_t>(Pen.Color)};
    // The walk keeps the byte offset of its pixel, stepping it along with the
    // coordinates; every step it takes lies inside the picture.
    const auto stride = static_cast<int64_t>(picture_.BytesPerLine());
    const int64_t aStep = sa * (xMajor ? 3 : stride);
    const int64_t bStep = sb * (xMajor ? stride : 3);
    const int64_t aFirst = a0 + sa * first;
    const int64_t bFirst = b0 + sb * kFirst;
    uint8_t* const bytes = picture_.Row(0);
    int64_t offset = xMajor ? bFirst * stride + aFirst * 3 : aFirst * stride + bFirst * 3;
    auto walk = [&](auto invert) {
        for (int64_t i = first; i <= last; ++i) {
            uint8_t* const pixel = bytes + offset;
            if constexpr (decltype(invert)::value) {
                pixel[0] = static_cast<uint8_t>(~(pen[0] ^ pixel[0]));
                pixel[1] = static_cast<uint8_t>(~(pen[1] ^ pixel[1]));
                pixel[2] = static_cast<uint8_t>(~(pen[2] ^ pixel[2]));
            } else {
                pixel[0] = pen[0];
                pixel[1] = pen[1];
                pixel[2] = pen[2];
            }
            // The offset after the last step may lie outside the picture: it is
            // never used.
            offset += aStep;
            remainder += 2 * lb;
            if (remainder >= twiceLa64) {
                remainder -= twiceLa64;
                offset += bStep;
            }
        }
    };
    if (Pen.Mode == PenMode::NotXor)
        walk(std::true_type{});
    else
        walk(std::false_type{});
    // The line is monotone in both coordinates: its first and last pixels span
    // what it touched.
    const int64_t aLast = a0 + sa * last;
    const int64_t bLast = b0 + sb * minorOffset(last);
    const int64_t aLow = std::min(aFirst, aLast), bLow = std::min(bFirst, bLast);
    const auto aSpan = static_cast<int32_t>(std::max(aFirst, aLast) - aLow + 1);
    const auto bSpan = static_cast<int32_t>(std::max(bFirst, bLast) - bLow + 1);
    if (xMajor) return {static_cast<int32_t>(aLow), static_cast<int32_t>(bLow), aSpan, bSpan};
    return {static_cast<int32_t>(bLow), static_cast<int32_t>(aLow), bSpan, aSpan};
}

}  // namespace rotaxis
