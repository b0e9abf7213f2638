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

void TDraw3D::SetWindow(double x1, double x2, double y1, double y2) {
    ScaleX = StoreDouble(Quotient(Image.Width(), Extended{x2} - x1));
    ScaleY = StoreDouble(Quotient(Image.Height(), Extended{y2} - y1));
    OffsetX = StoreDouble(-Extended{x1} * ScaleX);
    OffsetY = StoreDouble(Extended{y2} * ScaleY);
}

int32_t TDraw3D::ScreenX(double u) const { return RoundToInt32(Extended{ScaleX} * u + OffsetX); }

int32_t TDraw3D::ScreenY(double v) const { return RoundToInt32(Extended{OffsetY} - Extended{ScaleY} * v); }

}  // namespace rotaxis
