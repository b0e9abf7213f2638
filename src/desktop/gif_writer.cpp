#include "gif_writer.h"

#include <QImage>
#include <QPainter>
#include <cstring>

#include "file_output.h"
#include "presentation_painter.h"
#include "rotaxis/animation.h"
#include "rotaxis/engine/colour_reduction.h"
#include "rotaxis/engine/gif_encoder.h"
#include "rotaxis/engine/turn_recording.h"

using rotaxis::Picture;
using rotaxis::PixelRect;

namespace {

// Each frame is shown for the interval of the speed; the finished picture
// stays for two seconds before the loop begins again.
int HundredthsOf(int frame, int speed) { return frame == rotaxis::kFrameCount + 1 ? 200 : speed * 2; }

QString FinishFile(const QString& path, GifEncoder& encoder) {
    const GifFile gif = encoder.Finish();
    return gif.problem.empty() ? WriteWholeFile(path, QByteArray::fromStdString(gif.bytes))
                               : QString::fromStdString(gif.problem);
}

// Paints the scene of a recorded frame as a picture of its own.
class FramePainter {
public:
    FramePainter(const PresentationLook& look, QSize size)
        : look_(look), image_(size, QImage::Format_RGB32) {
        picture_.Reset(size.width(), size.height());
    }
    bool Fits() const { return !image_.isNull() && picture_.Width() == image_.width(); }

    Picture& Paint(const RecordedFrame& recorded) {
        {
            QPainter painter(&image_);
            PaintScene(painter, QRectF(image_.rect()), recorded.view, recorded.shown, look_);
        }
        // The picture stores blue, green, red: Qt's BGR888.
        const QImage rows = image_.convertToFormat(QImage::Format_BGR888);
        const auto bytes = static_cast<size_t>(3 * rows.width());
        for (int y = 0; y < rows.height(); ++y) std::memcpy(picture_.Row(y), rows.constScanLine(y), bytes);
        return picture_;
    }

private:
    PresentationLook look_;
    QImage image_;
    Picture picture_;
};

AnimationOutcome WritePaintedTurnGif(const QString& path, const FieldTexts& texts, rotaxis::Projection kind,
                                     double eyeDistance, int speed, rotaxis::AxisMethod method,
                                     const PresentationLook& look, QSize size) {
    AnimationOutcome outcome;
    FramePainter painter(look, size);
    if (!painter.Fits()) {
        outcome.writeProblem =
            QString("not enough memory for frames of %1 x %2 pixels").arg(size.width()).arg(size.height());
        return outcome;
    }
    // As for the picture itself, a first replay finds the colours and a
    // second one encodes; painting a frame costs more than replaying, but
    // keeping every frame would cost their whole size in memory.
    ColourReduction colours;
    outcome.fault = RecordTurn(texts, kind, eyeDistance, method,
                               [&](const RecordedFrame& recorded) { colours.Count(painter.Paint(recorded)); });
    GifEncoder encoder(colours.ChoosePalette(), size.width(), size.height());
    const PixelRect whole{0, 0, size.width(), size.height()};
    RecordTurn(texts, kind, eyeDistance, method, [&](const RecordedFrame& recorded) {
        Picture& frame = painter.Paint(recorded);
        colours.Reduce(frame);
        encoder.AddFrame(frame, whole, HundredthsOf(recorded.frame, speed));
    });
    outcome.writeProblem = FinishFile(path, encoder);
    return outcome;
}

}  // namespace

AnimationOutcome WriteTurnGif(const QString& path, const FieldTexts& texts, rotaxis::Projection kind,
                              double eyeDistance, int speed, rotaxis::AxisMethod method, const PresentationLook& look,
                              QSize size) {
    if (look.style != rotaxis::OutlineStyle::Plain || size != QSize(rotaxis::kPictureSize, rotaxis::kPictureSize))
        return WritePaintedTurnGif(path, texts, kind, eyeDistance, speed, method, look, size);
    AnimationOutcome outcome;
    // The palette must come before the frames: a first replay collects the
    // colours, a second one encodes. A replay takes about a millisecond.
    GifPalette palette;
    bool paletteFull = false;
    outcome.fault = RecordTurn(texts, kind, eyeDistance, method, [&](const RecordedFrame& recorded) {
        paletteFull |= !palette.AddColoursOf(recorded.view.Image, recorded.changed);
    });
    if (paletteFull) {
        outcome.writeProblem =
            QString("the turn shows more than %1 colours, more than a GIF holds").arg(GifPalette::kMaxColours);
        return outcome;
    }

    GifEncoder encoder(std::move(palette), rotaxis::kPictureSize, rotaxis::kPictureSize);
    RecordTurn(texts, kind, eyeDistance, method, [&](const RecordedFrame& recorded) {
        encoder.AddFrame(recorded.view.Image, recorded.changed, HundredthsOf(recorded.frame, speed));
    });
    outcome.writeProblem = FinishFile(path, encoder);
    return outcome;
}
