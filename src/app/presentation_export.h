#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <optional>

#include "presentation_painter.h"

// The files a drawing of the scene can be saved as.
enum class DrawingFormat { Png, Svg, Pdf };

// The format that a file name's extension names (.png, .svg, .pdf, in any
// case); none for any other extension or none at all.
std::optional<DrawingFormat> DrawingFormatOf(const QString& path);
// Whether the file name has an extension at all.
bool HasExtension(const QString& path);

// A size of a drawing as "WIDTHxHEIGHT", each side from 1 to
// kLargestDrawingSide pixels; none for any other text.
inline constexpr int kLargestDrawingSide = 8192;
std::optional<QSize> ParseDrawingSize(const QString& text);

// The size a style is drawn at unless told: the picture's 500 x 500 for the
// plain style, 1920 x 1080 for the presentation.
QSize DefaultDrawingSize(rotaxis::OutlineStyle style);

// The scene painted as a whole file of that format, `size` device pixels
// (a PDF page at 96 pixels to the inch, rounded to whole points), or why it
// could not be painted.
struct Drawing {
    QByteArray bytes;
    QString problem;  // empty when the bytes are the whole file
};
Drawing PaintDrawing(DrawingFormat format, QSize size, const rotaxis::TDraw3D& view,
                     const std::optional<rotaxis::TurnShown>& turn, const PresentationLook& look);

// Paints the drawing and writes it whole to `path`; returns why it could
// not, or an empty text.
QString WriteDrawing(const QString& path, DrawingFormat format, QSize size, const rotaxis::TDraw3D& view,
                     const std::optional<rotaxis::TurnShown>& turn, const PresentationLook& look);
