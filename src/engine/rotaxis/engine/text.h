#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text in the engine is std::string holding UTF-8.

// Whether the bytes are well-formed UTF-8: no overlong form, no surrogate,
// nothing beyond U+10FFFF, no sequence cut short.
bool IsUtf8(std::string_view bytes);

// How many characters (code points) a UTF-8 text holds, for lines that must
// fit a width.
size_t CharacterCount(std::string_view text);

// Prose lines fit a terminal and the Matrices window's default width.
inline constexpr int kProseWidth = 78;

// A paragraph broken between words into lines of at most `width`
// characters (a longer word stands alone), each after `indent`; every line
// ends in a line feed.
std::string WrappedParagraph(std::string_view text, int width, std::string_view indent);
