#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "rotaxis/scene_outline.h"

namespace rotaxis {

// The files a drawing of the scene can be saved as.
enum class DrawingFormat { Png, Svg, Pdf };

// The format that a file name's extension names (.png, .svg, .pdf, in any
// case); none for any other extension or none at all.
std::optional<DrawingFormat> DrawingFormatOf(std::string_view path);
// Whether the file name (after the last '/') has an extension: something
// after its last '.'.
bool HasExtension(std::string_view path);
// Whether the file name's extension is `extension` (given in lower case,
// without the dot), in any case.
bool ExtensionIs(std::string_view path, std::string_view extension);

// The name a save dialog writes to, settled before anyone is asked whether
// to replace it. The typed name stands when its extension is one of
// `extensions` (without the dot, in any case), or when it names a file that
// is not a regular one, such as a device or a pipe, which is written where
// it is; any other name gets `chosen`, the extension of the file type
// chosen in the dialog.
std::string SettledSaveName(std::string_view typed, std::span<const std::string_view> extensions,
                            std::string_view chosen, bool specialFile);

struct PixelSize {
    int32_t width = 0, height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// A size of a drawing as "WIDTHxHEIGHT" (or "WIDTHXHEIGHT", blanks allowed
// around each side), each side from 1 to kLargestDrawingSide pixels; none for
// any other text.
inline constexpr int kLargestDrawingSide = 8192;
std::optional<PixelSize> ParseDrawingSize(std::string_view text);

// The size a style is drawn at unless told: the picture's 500 x 500 for the
// plain style, 1920 x 1080 for the presentation.
PixelSize DefaultDrawingSize(rotaxis::OutlineStyle style);

// An animation in the presentation style has a frame for each step: a
// screen's full size would make the file many times larger for little that a
// class can see.
inline constexpr PixelSize kPresentationAnimationSize{960, 540};

}  // namespace rotaxis
