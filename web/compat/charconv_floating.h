#pragma once
// The floating-point std::to_chars and std::from_chars of C++17, which the
// libc++ of Debian's Emscripten (3.1.6) declares in its synopsis but does not
// have. The web build includes this header before every source; the desktop
// gets them from its own library. They rest on the C library of Emscripten
// (musl), whose printf and strtod round correctly, and whose locale is
// always "C", so the point is always ".".

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#if defined(__EMSCRIPTEN__) && !defined(ROTAXIS_HAVE_FLOATING_CHARCONV)
#define ROTAXIS_HAVE_FLOATING_CHARCONV 1

namespace rotaxis_web_charconv {

inline std::to_chars_result Copy(char* first, char* last, const char* text, size_t length) {
    if (length > static_cast<size_t>(last - first)) return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc()};
}

// Not a number and the infinities, as to_chars spells them; false for a
// finite x.
inline bool NotFinite(double x, std::string& text) {
    if (std::isnan(x)) {
        text = std::signbit(x) ? "-nan" : "nan";
        return true;
    }
    if (std::isinf(x)) {
        text = x < 0 ? "-inf" : "inf";
        return true;
    }
    return false;
}

// The shortest text that reads back to x, fixed or scientific, whichever is
// shorter (fixed at a tie), as to_chars without a format writes it.
inline std::string Shortest(double x) {
    std::string text;
    if (NotFinite(x, text)) return text;
    if (x == 0) return std::signbit(x) ? "-0" : "0";
    char buffer[64];
    int precision = 0;
    for (; precision < 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision, x);
        if (std::strtod(buffer, nullptr) == x) break;
    }
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, x);
    const std::string scientific = buffer;
    const size_t e = scientific.find('e');
    const bool negative = scientific[0] == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (scientific[i] != '.') digits += scientific[i];
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    std::string fixed = negative ? "-" : "";
    const int count = static_cast<int>(digits.size());
    if (exponent >= 0) {
        if (count <= exponent + 1) {
            fixed += digits + std::string(static_cast<size_t>(exponent + 1 - count), '0');
        } else {
            fixed += digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                     digits.substr(static_cast<size_t>(exponent + 1));
        }
    } else {
        fixed += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

}  // namespace rotaxis_web_charconv

namespace std {

inline to_chars_result to_chars(char* first, char* last, double value) {
    const std::string text = rotaxis_web_charconv::Shortest(value);
    return rotaxis_web_charconv::Copy(first, last, text.data(), text.size());
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
    std::string text;
    if (!rotaxis_web_charconv::NotFinite(value, text)) {
        const char* conversion = format == chars_format::fixed        ? "%.*f"
                                 : format == chars_format::scientific ? "%.*e"
                                 : format == chars_format::hex        ? "%.*a"
                                                                      : "%.*g";
        const int length = std::snprintf(nullptr, 0, conversion, precision, value);
        text.resize(static_cast<size_t>(length) + 1);
        std::snprintf(text.data(), text.size(), conversion, precision, value);
        text.resize(static_cast<size_t>(length));
    }
    return rotaxis_web_charconv::Copy(first, last, text.data(), text.size());
}

// The general format: an optional "-", digits with an optional point and an
// optional exponent, or inf, infinity, nan; no blanks, no "+", no hex.
// Beyond the range of a double, or a non-zero text that reads as 0, is
// result_out_of_range and leaves value as it was.
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    const auto startsWith = [&](const char* at, const char* word) {
        for (; *word; ++word, ++at)
            if (at == last || lower(*at) != *word) return false;
        return true;
    };
    if (startsWith(p, "inf") || startsWith(p, "nan")) {
        const bool nan = startsWith(p, "nan");
        const char* end = p + (startsWith(p, "infinity") ? 8 : 3);
        if (nan && end != last && *end == '(') {
            const char* q = end + 1;
            while (q != last && (isDigit(*q) || (lower(*q) >= 'a' && lower(*q) <= 'z') || *q == '_')) ++q;
            if (q != last && *q == ')') end = q + 1;
        }
        const bool negative = *first == '-';
        value = nan ? (negative ? -NAN : NAN) : (negative ? -HUGE_VAL : HUGE_VAL);
        return {end, errc()};
    }
    bool anyDigit = false, nonZero = false;
    while (p != last && isDigit(*p)) {
        anyDigit = true;
        nonZero = nonZero || *p != '0';
        ++p;
    }
    if (p != last && *p == '.') {
        ++p;
        while (p != last && isDigit(*p)) {
            anyDigit = true;
            nonZero = nonZero || *p != '0';
            ++p;
        }
    }
    if (!anyDigit) return {first, errc::invalid_argument};
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && isDigit(*q)) {
            while (q != last && isDigit(*q)) ++q;
            p = q;
        }
    }
    const std::string text(first, p);
    errno = 0;
    const double read = std::strtod(text.c_str(), nullptr);
    if (std::isinf(read) || (read == 0 && nonZero)) return {p, errc::result_out_of_range};
    value = read;
    return {p, errc()};
}

}  // namespace std

#endif
