/*
 * Paints a scene into memory as a whole PNG, SVG or PDF file and, on request, writes those bytes
 * to a path. One painting step serves all three formats: it puts a QPainter on the format's
 * device, lets PaintScene draw there and answers whether it succeeded, with a shared flag for
 * memory running out. The result carries either the bytes or a text saying what went wrong.
 * Writing begins only after painting has succeeded, so a failed drawing leaves the file at the
 * path as it was.
 */
#include "presentation_export.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <memory>
#include <new>

#include "file_output.h"

using namespace rotaxis;

namespace {

// Writes the caption's lines at the bottom of `area`, in letters of 11
// points, and gives the area above them, a line's height apart, for the
// drawing.
QRectF PaintCaption(QPainter& painter, const QRectF& area, const QStringList& lines) {
    QFont font = painter.font();
    // Points become device pixels at 72 points to the inch: at 96 pixels to the inch, 96 * 11 / 72
    // gives 14, the fraction dropped.
    font.setPixelSize(painter.device()->logicalDpiY() * 11 / 72);
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QString text = lines.join('\n');
    // Measured with the same flags and font as the drawText below, so the top of this box is where
    // the wrapped text really begins.
    const QRectF place = painter.boundingRect(area, Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, text);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, text);
    painter.restore();
    return area.adjusted(0, 0, 0, -(area.bottom() - place.top()) - QFontMetricsF(font).height());
}

}  // namespace

Drawing PaintDrawing(DrawingFormat format, QSize size, const rotaxis::SceneView& view,
                     const std::optional<rotaxis::TurnShown>& turn, const PresentationLook& look,
                     const StageCaption* caption, const CheckShown* check, const Handout* handout) {
    Drawing drawing;
    // The buffer fills drawing.bytes directly, so a painting that fails halfway can leave part of
    // a file there; the end of the function clears it.
    QBuffer buffer(&drawing.bytes);
    buffer.open(QIODevice::WriteOnly);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    bool memoryRanOut = false;
    const auto paint = [&](QPaintDevice& device, const QRectF& onto, std::optional<DrawingLayer> only) {
        // Held by pointer so that the handler below can let go of it without its destructor
        // running.
        auto painter = std::make_unique<QPainter>();
        if (!painter->begin(&device)) return false;
        try {
            const QRectF scene = handout ? PaintCaption(*painter, onto, handout->caption) : onto;
            // On a page, the drawing keeps to its place above the caption.
            if (handout) painter->setClipRect(scene);
            PaintScene(*painter, scene, view, turn, look, caption, check, only);
            // Ended here rather than by the destructor, because the result counts and an exception
            // must arise inside the try.
            return painter->end();
        } catch (const std::bad_alloc&) {
            // The PDF engine runs out in the middle of end(): the painter
            // stays active, and its destructor would end it again and throw
            // where nothing may. It is left as it is; the drawing fails.
            static_cast<void>(painter.release());
            memoryRanOut = true;
            return false;
        }
    };
    bool painted = false;
    switch (format) {
        case DrawingFormat::Png: {
            QImage image(size, QImage::Format_RGB32);
            if (image.isNull()) {
                drawing.problem =
                    QString("not enough memory for a picture of %1 x %2 pixels").arg(size.width()).arg(size.height());
                return drawing;
            }
            painted = paint(image, area, std::nullopt) && image.save(&buffer, "PNG");
            break;
        }
        case DrawingFormat::Svg: {
            // Each layer is painted on its own and becomes a group with an
            // id, so that an SVG editor can restyle one kind of stroke.
            QByteArray layered;
            painted = true;
            for (const DrawingLayer layer : kDrawingLayers) {
                QByteArray alone;
                QBuffer layerBuffer(&alone);
                layerBuffer.open(QIODevice::WriteOnly);
                QSvgGenerator svg;
                svg.setOutputDevice(&layerBuffer);
                svg.setResolution(96);
                svg.setSize(size);
                svg.setViewBox(area);
                svg.setTitle("rotaxis");
                svg.setDescription("A box turned once about the axis PQ");
                painted = painted && paint(svg, area, layer);
                // The generator's one group holds what was painted.
                const qsizetype open = alone.indexOf('>', alone.indexOf("<g", alone.indexOf("</defs>"))) + 1;
                const qsizetype close = alone.lastIndexOf("</g>");
                // A search that finds nothing gives -1, so a missing '>' makes open 0 and a
                // missing closing tag puts close before open; either fails the whole drawing.
                if (!painted || open <= 0 || close < open) {
                    painted = false;
                    break;
                }
                // The first layer supplies the head of the file, up to and including its group's
                // opening tag. Later layers add only what lies between open and close, and the
                // last one supplies the closing tags.
                if (layered.isEmpty()) layered = alone.left(open);
                layered += QByteArray("\n<g id=\"") + LayerId(layer) + "\">" + alone.mid(open, close - open) + "</g>";
                if (layer == kDrawingLayers[std::size(kDrawingLayers) - 1]) layered += alone.mid(close);
            }
            if (painted) buffer.write(layered);
            break;
        }
        case DrawingFormat::Pdf: {
            constexpr int kPixelsPerInch = 96;
            QPdfWriter pdf(&buffer);
            pdf.setCreator("rotaxis");
            pdf.setResolution(kPixelsPerInch);
            if (handout) {
                // A handout's paper and margins decide the page, and `size` plays no part in it.
                const Millimetres sheet = SheetSize(handout->page);
                pdf.setPageLayout(QPageLayout(
                    QPageSize(QSizeF(sheet.width, sheet.height), QPageSize::Millimeter, {}, QPageSize::FuzzyMatch),
                    QPageLayout::Portrait, QMarginsF(kHandoutMargin, kHandoutMargin, kHandoutMargin, kHandoutMargin),
                    QPageLayout::Millimeter));
            } else {
                // Without margins, the width and height asked for below span the whole page. A
                // size of 960 x 540 pixels becomes 720 x 405 points.
                pdf.setPageMargins({});
                pdf.setPageSize(
                    QPageSize(QSizeF(size) * 72.0 / kPixelsPerInch, QPageSize::Point, {}, QPageSize::ExactMatch));
            }
            // The area is read from the writer, so the page has to be laid out before this.
            painted = paint(pdf, QRectF(0, 0, pdf.width(), pdf.height()), std::nullopt);
            break;
        }
    }
    // Tested first, so that the precise reason wins over the general one below.
    if (memoryRanOut) {
        drawing.bytes.clear();
        drawing.problem =
            QString("not enough memory for a drawing of %1 x %2 pixels").arg(size.width()).arg(size.height());
    } else if (!painted || drawing.bytes.isEmpty()) {
        drawing.bytes.clear();
        drawing.problem = "the drawing could not be made (out of memory?)";
    }
    return drawing;
}

QString WriteDrawing(const QString& path, DrawingFormat format, QSize size, const rotaxis::SceneView& view,
                     const std::optional<rotaxis::TurnShown>& turn, const PresentationLook& look,
                     const StageCaption* caption, const CheckShown* check, const Handout* handout) {
    const Drawing drawing = PaintDrawing(format, size, view, turn, look, caption, check, handout);
    return drawing.problem.isEmpty() ? WriteWholeFile(path, drawing.bytes) : drawing.problem;
}
