#include "gif_writer.h"

#include "file_output.h"
#include "rotaxis/animation.h"
#include "rotaxis/engine/gif_encoder.h"
#include "turn_recording.h"

using rotaxis::Picture;
using rotaxis::PixelRect;

AnimationOutcome WriteTurnGif(const QString& path, const FieldTexts& texts, rotaxis::Projection kind,
                              double eyeDistance, int speed, rotaxis::AxisMethod method) {
    AnimationOutcome outcome;
    // The palette must come before the frames: a first replay collects the
    // colours, a second one encodes. A replay takes about a millisecond.
    GifPalette palette;
    bool paletteFull = false;
    outcome.fault = RecordTurn(texts, kind, eyeDistance, method, [&](const Picture& picture, const PixelRect& area, int) {
        paletteFull |= !palette.AddColoursOf(picture, area);
    });
    if (paletteFull) {
        outcome.writeProblem =
            QString("the turn shows more than %1 colours, more than a GIF holds").arg(GifPalette::kMaxColours);
        return outcome;
    }

    GifEncoder encoder(std::move(palette), rotaxis::kPictureSize, rotaxis::kPictureSize);
    const int frameHundredths = speed * 2;
    RecordTurn(texts, kind, eyeDistance, method, [&](const Picture& picture, const PixelRect& area, int frame) {
        const bool last = frame == rotaxis::kFrameCount + 1;
        encoder.AddFrame(picture, area, last ? 200 : frameHundredths);
    });
    const GifFile gif = encoder.Finish();
    outcome.writeProblem = gif.problem.empty() ? WriteWholeFile(path, QByteArray::fromStdString(gif.bytes))
                                               : QString::fromStdString(gif.problem);
    return outcome;
}
