#include "rotaxis/pixel_mapping.h"

#include "rotaxis/floating_point.h"

namespace rotaxis {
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

void PixelMapping::Fit(const VisibleWindow& window, int32_t width, int32_t height) {
    ScaleX = PixelScale('x', width, window.X1, window.X2);
    ScaleY = PixelScale('y', height, window.Y1, window.Y2);
    WithFaultSite(
        [&] {
            OffsetX = StoreDouble(-Extended{window.X1} * ScaleX);
            OffsetY = StoreDouble(Extended{window.Y2} * ScaleY);
        },
        [] { return FaultSite{FaultOperation::PixelOffset}; });
}

int32_t PixelMapping::Column(double u) const { return PixelOf('u', u, Extended{ScaleX} * u + OffsetX); }

int32_t PixelMapping::Row(double v) const { return PixelOf('v', v, Extended{OffsetY} - Extended{ScaleY} * v); }

}  // namespace rotaxis
