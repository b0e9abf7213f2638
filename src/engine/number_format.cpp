#include "rotaxis/engine/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "rotaxis/floating_point.h"
#include "rotaxis/number_text.h"

namespace rotaxis {

namespace {

// Enough room for the exact decimal expansion of every double: at most 309
// digits before the point and 1074 after it, 767 of them significant.
constexpr int kExactDecimals = 1100;
constexpr int kExactSignificantDigits = 800;
constexpr size_t kExactTextSize = 1500;

std::string NonFinite(double x) {
    if (std::isnan(x)) return "nan";
    return x < 0 ? "-inf" : "inf";
}

// Keeps the first `kept` digits, rounded half up on the digits that follow;
// true when the rounding carried into a new leading digit.
bool RoundHalfUp(std::string& digits, size_t kept) {
    if (digits.size() <= kept) {
        digits.resize(kept, '0');
        return false;
    }
    const bool up = digits[kept] >= '5';
    digits.resize(kept);
    if (!up) return false;
    size_t i = kept;
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
        digits.insert(digits.begin(), '1');
        return true;
    }
    ++digits[i - 1];
    return false;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

namespace {

// Drops the blanks around the text and its sign; true when the sign was '-'.
bool TakeSign(std::string_view& text) {
    text = Trimmed(text);
    if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits with an optional point (at least one digit) and an optional
// exponent with digits, and nothing else.
bool IsPlainDecimal(std::string_view text) {
    size_t i = 0, digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const size_t exponentStart = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        if (i == exponentStart) return false;
    }
    return i == text.size();
}

// The exponent of a number in scientific form: 1 for "1.5e+01".
int ExponentOf(std::string_view scientific) {
    const char* start = scientific.data() + scientific.find('e') + 1;
    if (*start == '+') ++start;
    int exponent = 0;
    std::from_chars(start, scientific.data() + scientific.size(), exponent);
    return exponent;
}

// x to `digits` significant digits in scientific form: "4e+01", "1.25e-07".
std::string ScientificForm(double x, int digits) {
    char buffer[64];
    return {buffer, std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, digits - 1).ptr};
}

// x to `digits` significant digits without an exponent: "40", "1200",
// "0.000000125".
std::string PlainForm(double x, int digits) {
    const std::string scientific = ScientificForm(x, digits);
    const int exponent = ExponentOf(scientific);
    if (exponent < digits - 1) {
        char buffer[kExactTextSize];
        return {buffer, std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, digits - 1 - exponent)
                            .ptr};
    }
    // The digits, then zeros up to the point.
    std::string plain = scientific.substr(0, scientific.find('e'));
    plain.erase(std::remove(plain.begin(), plain.end(), '.'), plain.end());
    return plain + std::string(static_cast<size_t>(exponent - (digits - 1)), '0');
}

bool ReadsBackTo(const std::string& text, double x) {
    double correctlyRounded = 0;
    std::from_chars(text.data(), text.data() + text.size(), correctlyRounded);
    try {
        return correctlyRounded == x && rotaxis::TextToNumber(text) == x;
    } catch (const rotaxis::FloatingPointFault&) {
        return false;
    }
}

}  // namespace

std::string Decimals(double x, int decimals) {
    if (!std::isfinite(x)) return NonFinite(x);
    char buffer[kExactTextSize];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::fixed, kExactDecimals).ptr;
    const std::string_view exact(buffer, static_cast<size_t>(end - buffer));
    size_t integerDigits = exact.find('.');
    std::string digits(exact.substr(0, integerDigits));
    digits += exact.substr(integerDigits + 1);
    if (RoundHalfUp(digits, integerDigits + static_cast<size_t>(decimals))) ++integerDigits;
    std::string text = x < 0 ? "-" : "";
    text.append(digits, 0, integerDigits);
    if (decimals > 0) text += "." + digits.substr(integerDigits);
    return text;
}

std::string SignificantDigits(double x, int digitCount) {
    if (!std::isfinite(x)) return NonFinite(x);
    if (x == 0) return "0";
    char buffer[kExactTextSize];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific,
                                   kExactSignificantDigits)
                         .ptr;
    const std::string_view exact(buffer, static_cast<size_t>(end - buffer));
    const size_t e = exact.find('e');
    std::string digits(exact.substr(0, 1));
    digits += exact.substr(2, e - 2);
    int exponent = ExponentOf(exact);
    const size_t kept = static_cast<size_t>(digitCount);
    if (RoundHalfUp(digits, kept)) {
        ++exponent;
        digits.pop_back();
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string text = x < 0 ? "-" : "";
    if (exponent < -4 || exponent >= digitCount) {
        text += digits[0];
        if (digits.size() > 1) text += "." + digits.substr(1);
        text += exponent < 0 ? "e-" : "e+";
        if (std::abs(exponent) < 10) text += '0';
        text += std::to_string(std::abs(exponent));
    } else if (exponent < 0) {
        text += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        const size_t integerDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= integerDigits) {
            text += digits + std::string(integerDigits - digits.size(), '0');
        } else {
            text += digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
        }
    }
    return text;
}

std::string ShortDecimal(double x, int decimals) {
    std::string text = Decimals(x, decimals);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

std::string ShortestNumberText(double x) {
    // TextToNumber works in extended precision and rounds once more to
    // double, so a text that a correctly rounded reading takes back may read
    // one unit off there: then a digit more settles it.
    constexpr int kMostDigits = 40;
    for (int digits = 1; digits <= kMostDigits; ++digits) {
        std::string shortest;
        for (const std::string& text : {PlainForm(x, digits), ScientificForm(x, digits)})
            if (ReadsBackTo(text, x) && (shortest.empty() || text.size() < shortest.size())) shortest = text;
        if (!shortest.empty()) return shortest;
    }
    return rotaxis::NumberForReading(x);  // nan and the infinities, which no text reads back to
}

std::optional<int> ReadWholeNumber(std::string_view text) {
    const bool negative = TakeSign(text);
    if (text.empty()) return std::nullopt;
    for (const char c : text)
        if (!IsDigit(c)) return std::nullopt;
    long long magnitude = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), magnitude).ec != std::errc()) return std::nullopt;
    const long long value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

bool IsPlainNumber(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    return IsPlainDecimal(text);
}

std::optional<double> ReadFiniteNumber(std::string_view text) {
    const bool negative = TakeSign(text);
    if (!IsPlainDecimal(text)) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Out of range is either beyond the double range or a non-zero text
    // that reads as 0.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace rotaxis
