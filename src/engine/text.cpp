/*
 * Checks that bytes are well-formed UTF-8, counts characters and wraps text by that count. The
 * wrapping measures words and indent in code points, not bytes, so "φ" takes one column though it
 * is two bytes long.
 */
#include "rotaxis/engine/text.h"

#include <algorithm>
#include <cstdint>

namespace rotaxis {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

bool IsUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        size_t length;
        uint32_t code, smallest;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, code = lead & 0x1Fu, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0Fu, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code = lead & 0x07u, smallest = 0x10000;
        } else {
            return false;
        }
        // Compares what is left rather than i + length, before the loop reads ahead.
        if (bytes.size() - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(bytes[i + k]);
            if (!IsContinuation(byte)) return false;
            code = code << 6 | (byte & 0x3Fu);
        }
        // Refuses overlong forms, surrogates and values past the last code point: C0 80 decodes to
        // 0, below the 0x80 a two-byte form must reach.
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    for (const char c : text) count += IsContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
    return count;
}

// Runs of spaces collapse, and a word wider than the line stands alone. Text without words gives
// an empty string.
std::string WrappedParagraph(std::string_view text, int width, std::string_view indent) {
    std::string wrapped, line;
    const size_t widest = static_cast<size_t>(std::max(width, 0));
    size_t lineLength = 0;
    while (!text.empty()) {
        const size_t end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (word.empty()) continue;
        const size_t wordLength = CharacterCount(word);
        if (!line.empty() && CharacterCount(indent) + lineLength + 1 + wordLength > widest) {
            wrapped += std::string(indent) + line + "\n";
            line.clear();
            lineLength = 0;
        }
        if (!line.empty()) {
            line += ' ';
            ++lineLength;
        }
        line += word;
        lineLength += wordLength;
    }
    if (!line.empty()) wrapped += std::string(indent) + line + "\n";
    return wrapped;
}

}  // namespace rotaxis
