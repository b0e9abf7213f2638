#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rotaxis {

// Text in the engine is std::string holding UTF-8.

// Whether the bytes are well-formed UTF-8: no overlong form, no surrogate,
// nothing beyond U+10FFFF, no sequence cut short.
bool IsUtf8(std::string_view bytes);

// How many characters (code points) a UTF-8 text holds, for lines that must
// fit a width.
size_t CharacterCount(std::string_view text);

// The kind that a name stands for, the names listed in the order of the
// kinds (an enumeration from 0); none for any other name.
template <typename Kind, size_t N>
std::optional<Kind> KindNamed(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<Kind>(i);
    return std::nullopt;
}

// Prose lines fit a terminal and the Matrices window's default width.
inline constexpr int kProseWidth = 78;

// A paragraph broken between words into lines of at most `width`
// characters (a longer word stands alone), each after `indent`; every line
// ends in a line feed.
std::string WrappedParagraph(std::string_view text, int width, std::string_view indent);

}  // namespace rotaxis
