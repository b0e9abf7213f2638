#include <cstring>

#include "rotaxis/draw3d.h"
#include "rotaxis/floating_point.h"

namespace rotaxis {

void TDraw3D::SetPictureSize(int32_t W, int32_t H) { Image.Reset(W, H); }

void TDraw3D::FillPicture(uint8_t red, uint8_t green, uint8_t blue) {
    if (Image.Height() > 0) {
        // The first row pixel by pixel, the others as copies of it.
        uint8_t* first = Image.Row(0);
        for (int32_t c = 0; c < Image.Width(); ++c) {
            first[3 * c] = blue;
            first[3 * c + 1] = green;
            first[3 * c + 2] = red;
        }
        const size_t rowBytes = static_cast<size_t>(Image.Width()) * 3;
        for (int32_t r = 1; r < Image.Height(); ++r) std::memcpy(Image.Row(r), first, rowBytes);
    }
    Image.MarkChanged({0, 0, Image.Width(), Image.Height()});
}

namespace {

// Pixels per unit along the visible window's `axis` ('x' or 'y'), from
// `pixels` over its edges `low` and `high`.
double PixelScale(char axis, int32_t pixels, double low, double high) {
    return WithFaultSite([&] { return StoreDouble(Quotient(pixels, Extended{high} - low)); },
                         [&] {
                             return FaultSite{.operation = FaultOperation::PixelScale,
                                              .axis = axis,
                                              .count = pixels,
                                              .numbers = {low, high, static_cast<double>(Extended{high} - low)}};
                         });
}

// The pixel that picture coordinate `axis` ('u' or 'v') of value `value` falls at.
int32_t PixelOf(char axis, double value, Extended pixel) {
    return WithFaultSite([pixel] { return RoundToInt32(pixel); },
                         [&] {
                             return FaultSite{.operation = FaultOperation::Pixel,
                                              .axis = axis,
                                              .numbers = {value, static_cast<double>(pixel)}};
                         });
}

}  // namespace

void TDraw3D::SetWindow(double x1, double x2, double y1, double y2) {
    ScaleX = PixelScale('x', Image.Width(), x1, x2);
    ScaleY = PixelScale('y', Image.Height(), y1, y2);
    WithFaultSite(
        [&] {
            OffsetX = StoreDouble(-Extended{x1} * ScaleX);
            OffsetY = StoreDouble(Extended{y2} * ScaleY);
        },
        [] { return FaultSite{FaultOperation::PixelOffset}; });
}

int32_t TDraw3D::ScreenX(double u) const { return PixelOf('u', u, Extended{ScaleX} * u + OffsetX); }

int32_t TDraw3D::ScreenY(double v) const { return PixelOf('v', v, Extended{OffsetY} - Extended{ScaleY} * v); }

}  // namespace rotaxis
