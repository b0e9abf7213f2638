/*
 * Converts between decimal text and doubles without depending on the locale. Reading gathers the
 * digits into one whole number in extended precision and scales it once by a power of ten, so
 * narrowing to double comes last. Fixed formatting goes the other way through a string of decimal
 * digits, which it rounds by hand with halves away from zero.
 */
#include "rotaxis/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "rotaxis/floating_point.h"

namespace rotaxis {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void Overflow() { throw FloatingPointFault(FloatingPointFault::Kind::Overflow); }

constexpr int64_t kLargestExtendedPowerOfTen = 4932;

// m * 10^exponent in extended precision; m is a whole number >= 0.
Extended Scale(Extended m, int64_t exponent) {
    // A zero mantissa must leave before the range check, so that "0e9999" reads as 0 instead of
    // overflowing.
    if (m == 0 || exponent == 0) return m;
    if (exponent > 0) {
        // m >= 1, so anything past the extended range is past the double range too.
        if (exponent > kLargestExtendedPowerOfTen) Overflow();
        const Extended scaled = m * PowerOfTen(static_cast<int>(exponent));
        if (IsInf(scaled)) Overflow();
        return scaled;
    }
    // Dividing in steps keeps a long mantissa with a large negative exponent
    // (a thousand digits, then e-1100) from turning into 0 too early.
    int64_t remaining = -exponent;
    while (remaining > 4096) {
        m /= PowerOfTen(4096);
        remaining -= 4096;
        // Leaving at 0 also bounds the loop: an exponent near -1'000'000'000 would otherwise take
        // about 244,000 steps.
        if (m == 0) return 0;
    }
    return m / PowerOfTen(static_cast<int>(remaining));
}

double ReadNumber(std::string_view text) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Empty text, only spaces or a lone sign read as 0.
    if (i == n) return 0;

    Extended m = 0;
    int64_t fractionDigits = 0;
    auto takeDigit = [&m](char c) {
        m = m * 10 + (c - '0');
        // Checked at each digit, so a digit string past the extended range faults even if a
        // negative exponent follows.
        if (IsInf(m)) Overflow();
    };
    while (i < n && IsDigit(text[i])) takeDigit(text[i++]);
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i])) {
            takeDigit(text[i++]);
            ++fractionDigits;
        }
    }

    bool valid = true;
    int64_t exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        if (i == n || !IsDigit(text[i])) valid = false;
        // Saturating far beyond any usable exponent keeps the count from overflowing.
        constexpr int64_t kExponentLimit = 1'000'000'000;
        while (i < n && IsDigit(text[i])) {
            exponent = std::min<int64_t>(exponent * 10 + (text[i++] - '0'), kExponentLimit);
        }
        if (negativeExponent) exponent = -exponent;
    }
    if (i != n) valid = false;

    // Leftover characters, trailing spaces included, or an exponent without digits yield the bare
    // digits: "-1.5x" gives 15.
    if (!valid) return StoreDouble(m);
    // "1.5e2" arrives as m = 15 with one fraction digit and exponent 2, so it becomes 15 * 10^1 =
    // 150.
    const Extended value = Scale(m, exponent - fractionDigits);
    return StoreDouble(negative ? -value : value);
}

}  // namespace

double TextToNumber(std::string_view text) {
    return WithFaultSite(
        [text] { return ReadNumber(text); },
        [text] { return FaultSite{.operation = FaultOperation::NumberText, .text = std::string(text)}; });
}

std::string FormatFixed(double x, int width, int decimals) {
    std::string text;
    if (!std::isfinite(x)) {
        text = std::isnan(x) ? "NaN" : (x < 0 ? "-Inf" : "Inf");
    } else {
        const double magnitude = std::fabs(x);
        // The C library's printf would take its decimal point from the
        // locale, which may be longer than one byte; to_chars never does.
        char buffer[400];
        // 18 significant digits: d.ddddddddddddddddde+XX
        *std::to_chars(buffer, buffer + sizeof buffer - 1, magnitude, std::chars_format::scientific, 17).ptr = '\0';
        std::string digits{buffer[0]};
        // Skips the point at index 1; the 17 digits end at index 18, 'e' is at 19 and the signed
        // exponent starts at 20.
        digits.append(buffer + 2, 17);
        int exponent = std::atoi(buffer + 20);

        // From 2^120, about 1.3e36, the decimals argument is ignored: 2^120 itself gives "
        // 1.3E+0036", with a blank in place of the minus sign.
        if (magnitude >= 0x1p120) {
            // Two significant digits, half away from zero on the digits.
            int lead = digits[0] - '0';
            int second = digits[1] - '0';
            if (digits[2] >= '5' && ++second == 10) {
                second = 0;
                if (++lead == 10) {
                    lead = 1;
                    ++exponent;
                }
            }
            std::snprintf(buffer, sizeof buffer, "%c%d.%dE%c%04d", x < 0 ? '-' : ' ', lead, second,
                          exponent < 0 ? '-' : '+', std::abs(exponent));
            text = buffer;
        } else {
            int integerDigits;
            // Fixed notation keeps the leading zeros that scientific notation drops: 0.05 becomes
            // the digits "005000...", still with one integer digit.
            if (magnitude < 10) {
                *std::to_chars(buffer, buffer + sizeof buffer - 1, magnitude, std::chars_format::fixed, 17).ptr = '\0';
                digits = std::string{buffer[0]} + (buffer + 2);
                integerDigits = 1;
            } else {
                integerDigits = exponent + 1;
            }
            // For 123.456 with 2 decimals, kept is 3 + 2 = 5; digits[5] is '6', so "12345" rounds
            // up to "12346" and prints as "123.46".
            const size_t kept = static_cast<size_t>(integerDigits + std::max(decimals, 0));
            if (digits.size() < kept + 1) digits.resize(kept + 1, '0');
            const bool roundUp = digits[kept] >= '5';
            digits.resize(kept);
            if (roundUp) {
                // The carry runs left over nines. If it passes the first digit the number grows by
                // one place: 9.99 with 1 decimal goes from "99" to "100" and prints as "10.0".
                size_t pos = kept;
                while (pos > 0 && digits[pos - 1] == '9') digits[--pos] = '0';
                if (pos == 0) {
                    digits.insert(digits.begin(), '1');
                    ++integerDigits;
                } else {
                    ++digits[pos - 1];
                }
            }
            if (x < 0) text = "-";
            text.append(digits, 0, static_cast<size_t>(integerDigits));
            if (decimals > 0) {
                text += '.';
                text.append(digits, static_cast<size_t>(integerDigits), std::string::npos);
            }
        }
    }
    // Pads on the left only; text longer than width is kept whole.
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

std::string NumberForReading(double x) {
    char text[32];
    // Without a format or precision, to_chars writes the shortest text that reads back as the same
    // double, so 0.1 stays "0.1".
    const auto written = std::to_chars(text, text + sizeof text, x);
    return std::string(text, written.ptr);
}

std::string PointForReading(const TPoint3D& p) {
    return "(" + NumberForReading(p.x) + ", " + NumberForReading(p.y) + ", " + NumberForReading(p.z) + ")";
}

}  // namespace rotaxis
