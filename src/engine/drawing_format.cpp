/*
 * Settles the format, file name and pixel size of a drawing from typed text. The format and name
 * functions share one reading of the extension, compared without regard to the case of ASCII
 * letters, and the size functions turn text such as 800x600 into checked sides or supply a
 * default.
 */
#include "rotaxis/engine/drawing_format.h"

#include <string>

#include "rotaxis/animation.h"
#include "rotaxis/engine/number_format.h"

namespace rotaxis {

namespace {

// What follows the last '.' of the file name, or nothing.
std::string_view Extension(std::string_view path) {
    // Without a slash rfind gives npos, and adding 1 wraps it to 0, so the whole path is the name.
    // Cutting the folders off first keeps the dot in out.d/pic from counting.
    const std::string_view name = path.substr(path.rfind('/') + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

std::string AsciiLowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::optional<int> ReadSide(std::string_view text) {
    const std::optional<int> side = ReadWholeNumber(text);
    if (!side || *side < 1 || *side > kLargestDrawingSide) return std::nullopt;
    return side;
}

}  // namespace

std::optional<DrawingFormat> DrawingFormatOf(std::string_view path) {
    const std::string extension = AsciiLowerCase(Extension(path));
    if (extension == "png") return DrawingFormat::Png;
    if (extension == "svg") return DrawingFormat::Svg;
    if (extension == "pdf") return DrawingFormat::Pdf;
    return std::nullopt;
}

bool HasExtension(std::string_view path) { return !Extension(path).empty(); }

// The extension must be given in lower case and without its dot, since only the path's side is
// lowered.
bool ExtensionIs(std::string_view path, std::string_view extension) {
    return AsciiLowerCase(Extension(path)) == extension;
}

std::string SettledSaveName(std::string_view typed, std::span<const std::string_view> extensions,
                            std::string_view chosen, bool specialFile) {
    for (const std::string_view known : extensions)
        if (ExtensionIs(typed, known)) return std::string(typed);
    if (specialFile) return std::string(typed);
    // An ending not listed in extensions counts as part of the name: pic.v2 with png chosen
    // becomes pic.v2.png.
    return std::string(typed) + "." + std::string(chosen);
}

std::optional<PixelSize> ParseDrawingSize(std::string_view text) {
    const size_t cross = text.find_first_of("xX");
    if (cross == std::string_view::npos) return std::nullopt;
    const std::optional<int> width = ReadSide(text.substr(0, cross));
    // Both sides must pass ReadSide, so 0x600 gives no size.
    const std::optional<int> height = ReadSide(text.substr(cross + 1));
    if (!width || !height) return std::nullopt;
    return PixelSize{*width, *height};
}

PixelSize DefaultDrawingSize(rotaxis::OutlineStyle style) {
    if (style == rotaxis::OutlineStyle::Plain) return {rotaxis::kPictureSize, rotaxis::kPictureSize};
    return {1920, 1080};
}

}  // namespace rotaxis
