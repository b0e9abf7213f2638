#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace rotaxis {

enum class PenMode {
    Copy,    // a covered pixel takes the pen colour
    NotXor,  // a covered pixel becomes NOT (pen XOR pixel); twice gives it back
};

struct Pen {
    uint32_t Color = 0;  // red + 256 green + 65536 blue
    PenMode Mode = PenMode::Copy;
};

struct PixelPosition {
    int32_t x{}, y{};
    friend bool operator==(const PixelPosition&, const PixelPosition&) = default;
};

// The pixels a change touched; width and height 0 when it touched none.
struct PixelRect {
    int32_t x{}, y{}, width{}, height{};
    bool Empty() const { return width == 0 || height == 0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Picture;

// The pen of a picture: one pixel wide and solid.
class Canvas {
public:
    rotaxis::Pen Pen;

    // Sets the current position; draws nothing.
    void MoveTo(int32_t x, int32_t y);
    // Draws from the current position up to, but not including, (x, y), then
    // makes (x, y) the current position. Pixels outside the picture are left
    // out; the rest are exactly those of the whole line, found in time that
    // grows with the picture, not with the line's length.
    void LineTo(int32_t x, int32_t y);
    PixelPosition PenPos() const { return position_; }

private:
    friend class Picture;
    explicit Canvas(Picture& picture) : picture_(picture) {}
    PixelRect DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

    Picture& picture_;
    PixelPosition position_{};
};

// A 24-bit picture stored row by row, each pixel three bytes: blue, green, red.
class Picture {
public:
    Picture() : Canvas(*this) {}
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Drops the old content: a fresh white picture of width x height pixels.
    void Reset(int32_t width, int32_t height);

    // Called after every change with the pixels it touched, so that a window
    // showing the picture can repaint them: each line drawn through the
    // canvas (an empty rectangle when it touched none), each reset, and each
    // direct write that its writer marks.
    void SetChangeListener(std::function<void(const PixelRect& changed)> listener) {
        listener_ = std::move(listener);
    }
    // For writers that go straight to the rows.
    void MarkChanged(const PixelRect& changed) const {
        if (listener_) listener_(changed);
    }

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // Bytes from the start of one row to the start of the next.
    size_t BytesPerLine() const { return bytesPerLine_; }
    uint8_t* Row(int32_t r) { return bytes_.data() + static_cast<size_t>(r) * bytesPerLine_; }
    const uint8_t* Row(int32_t r) const { return bytes_.data() + static_cast<size_t>(r) * bytesPerLine_; }

    rotaxis::Canvas Canvas;

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    size_t bytesPerLine_ = 0;
    std::vector<uint8_t> bytes_;
    std::function<void(const PixelRect&)> listener_;
};

}  // namespace rotaxis
