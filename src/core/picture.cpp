#include "rotaxis/picture.h"

#include <algorithm>

namespace rotaxis {

void Picture::Reset(int32_t width, int32_t height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Rows start on 4-byte boundaries, as a window toolkit's bitmaps expect.
    bytesPerLine_ = (static_cast<size_t>(width_) * 3 + 3) & ~size_t{3};
    bytes_.assign(bytesPerLine_ * static_cast<size_t>(height_), 0xFF);
    MarkChanged({0, 0, width_, height_});
}

}  // namespace rotaxis
