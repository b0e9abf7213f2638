/*
 * Makes looping GIF files of a turn or of its decomposition. A turn in the plain look at the
 * picture's own size goes frame by frame from PlayTurnAsGif into the encoder; any other turn, and
 * the decomposition, is painted by FramePainter and played twice through WritePaintedGif. Both
 * ways gather the encoded bytes in a GifEncoder and end in FinishFile, so the disk is touched only
 * after the last frame. A fault of the arithmetic travels apart from a failure to write, and does
 * not keep the file from being written.
 */
#include "gif_writer.h"

#include <QImage>
#include <QPainter>
#include <cstring>
#include <optional>

#include "file_output.h"
#include "presentation_painter.h"
#include "rotaxis/animation.h"
#include "rotaxis/engine/colour_reduction.h"
#include "rotaxis/engine/gif_encoder.h"
#include "rotaxis/engine/turn_recording.h"

using namespace rotaxis;

using rotaxis::Picture;
using rotaxis::PixelRect;

namespace {

// The encoder's own problem comes first: then nothing is written and a file already at the path
// stays as it was.
QString FinishFile(const QString& path, GifEncoder& encoder) {
    const GifFile gif = encoder.Finish();
    return gif.problem.empty() ? WriteWholeFile(path, QByteArray::fromStdString(gif.bytes))
                               : QString::fromStdString(gif.problem);
}

// Paints scenes as pictures of their own, in one look and size.
class FramePainter {
public:
    FramePainter(const PresentationLook& look, QSize size) : look_(look), image_(size, QImage::Format_RGB32) {
        picture_.Reset(size.width(), size.height());
    }
    // A QImage that could not get its memory is null, and a picture that did not take the size
    // differs in width. Ask this before the first Paint, which copies rows without checking
    // either.
    bool Fits() const { return !image_.isNull() && picture_.Width() == image_.width(); }

    // Returns the painter's own picture, which the next call overwrites: use or encode a frame
    // before painting another. The caller may change its pixels, as the palette reduction does.
    Picture& Paint(const rotaxis::SceneView& view, const std::optional<rotaxis::TurnShown>& shown,
                   const StageCaption* caption = nullptr) {
        {
            // The inner block ends the painter before the image is converted, so the drawing is
            // finished when its pixels are read.
            QPainter painter(&image_);
            PaintScene(painter, QRectF(image_.rect()), view, shown, look_, caption);
        }
        // The picture stores blue, green, red: Qt's BGR888.
        const QImage rows = image_.convertToFormat(QImage::Format_BGR888);
        // Only the pixels of a row are copied, since QImage pads its rows to multiples of four
        // bytes: a row 501 pixels wide has 1503 bytes of colour in a scan line of 1504.
        const auto bytes = static_cast<size_t>(3 * rows.width());
        for (int y = 0; y < rows.height(); ++y) std::memcpy(picture_.Row(y), rows.constScanLine(y), bytes);
        return picture_;
    }

private:
    PresentationLook look_;
    QImage image_;
    Picture picture_;
};

// Writes an animation of painted frames. `play(paint)` goes through the
// frames in order, calling paint(view, scene, caption, hundredths) for each;
// it is called twice, once to fit the palette to the frames and once to
// encode them, as keeping every frame would cost their whole size in memory.
template <typename Play>
QString WritePaintedGif(const QString& path, const PresentationLook& look, QSize size, Play&& play) {
    FramePainter painter(look, size);
    if (!painter.Fits())
        return QString("not enough memory for frames of %1 x %2 pixels").arg(size.width()).arg(size.height());
    // Both passes must bring the same frames, or the second could show colours that the palette
    // was never fitted to. One painter serves both, so only a single frame is held at a time.
    ColourReduction colours;
    play([&](const rotaxis::SceneView& view, const std::optional<rotaxis::TurnShown>& shown,
             const StageCaption* caption, int) { colours.Count(painter.Paint(view, shown, caption)); });
    // The palette can be chosen only now, after every frame has been counted, and the encoder
    // needs it from the start.
    GifEncoder encoder(colours.ChoosePalette(), size.width(), size.height());
    const PixelRect whole{0, 0, size.width(), size.height()};
    play([&](const rotaxis::SceneView& view, const std::optional<rotaxis::TurnShown>& shown,
             const StageCaption* caption, int hundredths) {
        Picture& frame = painter.Paint(view, shown, caption);
        // Reduced in place before encoding, so that the frame holds colours of the palette; the
        // next Paint fills the picture afresh.
        colours.Reduce(frame);
        encoder.AddFrame(frame, whole, hundredths);
    });
    return FinishFile(path, encoder);
}

AnimationOutcome WritePaintedTurnGif(const QString& path, const FieldTexts& texts, rotaxis::Projection kind,
                                     double eyeDistance, int speed, rotaxis::AxisMethod method,
                                     const PresentationLook& look, QSize size) {
    AnimationOutcome outcome;
    outcome.writeProblem = WritePaintedGif(path, look, size, [&](auto&& paint) {
        // Runs once in each pass with the same arguments, so the second report replaces an equal
        // first one. When the frames do not fit in memory it never runs, and the outcome carries
        // only the write problem.
        outcome.fault = RecordTurn(texts, kind, eyeDistance, method, [&](const RecordedFrame& recorded) {
            paint(recorded.view, recorded.shown, nullptr, TurnFrameHundredths(recorded.frame, speed));
        });
    });
    return outcome;
}

}  // namespace

AnimationOutcome WriteTurnGif(const QString& path, const FieldTexts& texts, rotaxis::Projection kind,
                              double eyeDistance, int speed, rotaxis::AxisMethod method, const PresentationLook& look,
                              QSize size) {
    // Both conditions must hold for the direct way: a plain look at 800 x 600 is painted, and so
    // is any other look at 500 x 500.
    if (look.style != rotaxis::OutlineStyle::Plain || size != QSize(rotaxis::kPictureSize, rotaxis::kPictureSize))
        return WritePaintedTurnGif(path, texts, kind, eyeDistance, speed, method, look, size);
    AnimationOutcome outcome;
    // Empty until the palette is known: the first callback builds the encoder, and has to come
    // before the first frame, which dereferences it.
    std::optional<GifEncoder> encoder;
    const TurnGif played = PlayTurnAsGif(
        texts, kind, eyeDistance, speed, method,
        [&](const GifPalette& palette) { encoder.emplace(palette, rotaxis::kPictureSize, rotaxis::kPictureSize); },
        [&](const GifFrame& frame, int hundredths) { encoder->AddFrame(frame, hundredths); });
    outcome.fault = played.fault;
    // Only `problem` decides whether a file is written; a turn that faulted still gets one with
    // the frames it reached. The encoder is not touched when there is a problem, as it may never
    // have been built.
    outcome.writeProblem = played.problem.empty() ? FinishFile(path, *encoder) : QString::fromStdString(played.problem);
    return outcome;
}

QString WriteDecompositionGif(const QString& path, const rotaxis::SceneView& view, const DecompositionShow& show,
                              const PresentationLook& look, QSize size) {
    // Fields that could not be read have no factors to play, so `formed` is taken as 0 and the
    // film is made for that.
    const int formed = show.unreadable.empty() ? show.by.formed : 0;
    // Made once, outside the lambda, so that both passes go through the same moments.
    const std::vector<TimedMoment> film = DecompositionFilm(formed);
    return WritePaintedGif(path, look, size, [&](auto&& paint) {
        for (const TimedMoment& shown : film) {
            const StageDrawing stage = DrawStage(show, shown.moment);
            // The caption lives only for this round of the loop; paint uses the pointer before it
            // returns and does not keep it.
            const StageCaption caption{QString::fromStdString(stage.legend), QString::fromStdString(stage.matrix),
                                       stage.framed};
            paint(view, stage.scene, &caption, shown.hundredths);
        }
    });
}
