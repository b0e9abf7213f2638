#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

#include "presentation_painter.h"
#include "rotaxis/engine/drawing_format.h"
#include "rotaxis/engine/handout.h"

inline QSize ToQSize(rotaxis::PixelSize size) { return {size.width, size.height}; }

// The scene painted as a whole file of that format, `size` device pixels
// (a PDF page at 96 pixels to the inch, rounded to whole points), or why it
// could not be painted. A caption makes it a stage of the decomposition.
struct Drawing {
    QByteArray bytes;
    QString problem;  // empty when the bytes are the whole file
};
// A PDF drawn as a handout: the page instead of `size`, and the caption's
// lines under the drawing.
struct Handout {
    rotaxis::HandoutPage page;
    QStringList caption;
};
Drawing PaintDrawing(rotaxis::DrawingFormat format, QSize size, const rotaxis::SceneView& view,
                     const std::optional<rotaxis::TurnShown>& turn, const rotaxis::PresentationLook& look,
                     const StageCaption* caption = nullptr, const rotaxis::CheckShown* check = nullptr,
                     const Handout* handout = nullptr);

// Paints the drawing and writes it whole to `path`; returns why it could
// not, or an empty text.
QString WriteDrawing(const QString& path, rotaxis::DrawingFormat format, QSize size, const rotaxis::SceneView& view,
                     const std::optional<rotaxis::TurnShown>& turn, const rotaxis::PresentationLook& look,
                     const StageCaption* caption = nullptr, const rotaxis::CheckShown* check = nullptr,
                     const Handout* handout = nullptr);
