#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "rotaxis/floating_point.h"
#include "rotaxis/number_text.h"

// What must hold for any input of the number conversions. Throws
// std::logic_error with a description when it does not.
namespace number_text_property {

// Any text gives a finite number or the overflow fault.
inline void CheckText(std::string_view text) {
    try {
        const double value = rotaxis::TextToNumber(text);
        if (!std::isfinite(value)) throw std::logic_error("TextToNumber gave a non-finite value");
    } catch (const rotaxis::FloatingPointFault& fault) {
        if (fault.kind() != rotaxis::FloatingPointFault::Kind::Overflow) {
            throw std::logic_error(std::string("TextToNumber raised ") + fault.what());
        }
    }
}

// Any finite double shown with two decimals reads back within 0.005, or within
// half a unit of the last digit that the text keeps exactly: the 18th
// significant digit in the fixed form, the 2nd in the scientific form.
inline void CheckRoundTrip(double x) {
    if (!std::isfinite(x)) return;
    const std::string text = rotaxis::FormatFixed(x, 4, 2);
    const double magnitude = std::fabs(x);
    double back;
    try {
        back = rotaxis::TextToNumber(text);
    } catch (const rotaxis::FloatingPointFault&) {
        // Only two digits that round past the double range, 1.8E+0308, may not read back.
        if (magnitude >= 1.75e308) return;
        throw std::logic_error("FormatFixed(" + std::to_string(x) + ") = [" + text + "] does not read back");
    }
    double tolerance = 0.005;
    if (magnitude >= 0x1p120) {
        tolerance = 0.05 * std::pow(10.0, std::floor(std::log10(magnitude))) * 1.0001;
    } else if (magnitude >= 1e16) {
        tolerance = 0.5 * std::pow(10.0, std::floor(std::log10(magnitude)) - 17) * 1.0001;
    }
    // Reading back rounds once more, to within a few units of the double.
    tolerance += 4 * (std::nextafter(magnitude, INFINITY) - magnitude);
    if (!(std::fabs(back - x) <= tolerance)) {
        throw std::logic_error("FormatFixed(" + std::to_string(x) + ") = [" + text + "] reads back as " +
                               std::to_string(back));
    }
}

// One fuzzer input: the bytes as a text, and their first eight as a double.
inline void CheckInput(const uint8_t* data, size_t size) {
    CheckText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (size >= sizeof(double)) {
        double x;
        std::memcpy(&x, data, sizeof x);
        CheckRoundTrip(x);
    }
}

}  // namespace number_text_property
