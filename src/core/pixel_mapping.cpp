#include <cmath>
#include <cstring>
#include <string>

#include "rotaxis/draw3d.h"
#include "rotaxis/floating_point.h"
#include "rotaxis/number_text.h"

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

// Why pixels per unit could not be found from `pixels` over the visible
// window's edges `low` and `high` (named by `lowName` and `highName`).
std::string ScaleFault(const char* extent, int32_t pixels, const char* lowName, double low, const char* highName,
                       double high) {
    const std::string edges = std::string(highName) + " - " + lowName;
    if (low == high) {
        return "The pixel scale divides the picture's " + std::string(extent) + " of " + std::to_string(pixels) +
               " pixels by " + edges + ", and the visible window has no " + extent + ": " + lowName + " = " +
               highName + " = " + NumberForReading(low) + ".";
    }
    return "The pixel scale, " + std::to_string(pixels) + " pixels divided by " + edges + " = " +
           NumberForReading(static_cast<double>(Extended{high} - low)) +
           ", leaves the range of a double: the visible window is too narrow, or its edges too far out.";
}

// Why a point's plane coordinate found no pixel.
std::string PixelFault(const char* coordinate, const char* direction, double planeValue, Extended pixel) {
    const double shown = static_cast<double>(pixel);
    return "A point lands beyond the pixel range: its picture coordinate " + std::string(coordinate) + " = " +
           NumberForReading(planeValue) + " falls at pixel " + direction + " " +
           (std::isfinite(shown) ? NumberForReading(shown) : std::string("beyond the range of a double")) +
           ", which does not fit a 32-bit integer.";
}

}  // namespace

void TDraw3D::SetWindow(double x1, double x2, double y1, double y2) {
    ScaleX = Explaining([&] { return StoreDouble(Quotient(Image.Width(), Extended{x2} - x1)); },
                        [&] { return ScaleFault("width", Image.Width(), "X1", x1, "X2", x2); });
    ScaleY = Explaining([&] { return StoreDouble(Quotient(Image.Height(), Extended{y2} - y1)); },
                        [&] { return ScaleFault("height", Image.Height(), "Y1", y1, "Y2", y2); });
    Explaining(
        [&] {
            OffsetX = StoreDouble(-Extended{x1} * ScaleX);
            OffsetY = StoreDouble(Extended{y2} * ScaleY);
        },
        [] { return "The pixel offset of the visible window's corner X1, Y2 leaves the range of a double."; });
}

int32_t TDraw3D::ScreenX(double u) const {
    const Extended pixel = Extended{ScaleX} * u + OffsetX;
    return Explaining([pixel] { return RoundToInt32(pixel); }, [&] { return PixelFault("u", "column", u, pixel); });
}

int32_t TDraw3D::ScreenY(double v) const {
    const Extended pixel = Extended{OffsetY} - Extended{ScaleY} * v;
    return Explaining([pixel] { return RoundToInt32(pixel); }, [&] { return PixelFault("v", "row", v, pixel); });
}

}  // namespace rotaxis
