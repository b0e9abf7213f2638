/*
 * Records a turn as an animated GIF, built in memory and written to disk in one piece.
 * WriteTurnGif replays the turn twice through RecordTurn: the first pass fills the Palette, the
 * second feeds GifEncoder, because the global colour table precedes the frames. ReallyChanged
 * narrows a frame's area by comparing it with PreviousFrame, and AddFrame makes the unchanged
 * pixels transparent, so a frame must be encoded before PreviousFrame takes it over. Both replays
 * need the same inputs, since the encoder can look up only colours the first one collected.
 */
#include "gif_writer.h"

#include <gif_lib.h>

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "file_output.h"
#include "rotaxis/animation.h"
#include "turn_recording.h"

using rotaxis::Picture;
using rotaxis::PixelRect;

namespace {

// Packs a pixel as 0x00RRGGBB. The row holds blue first, so the bytes 0x10, 0x20, 0x30 give
// 0x302010.
uint32_t ColourAt(const Picture& picture, int32_t x, int32_t y) {
    const uint8_t* pixel = picture.Row(y) + 3 * static_cast<size_t>(x);
    return uint32_t{pixel[2]} << 16 | uint32_t{pixel[1]} << 8 | pixel[0];  // red, green, blue
}

// The picture as the previous frame left it, to find what really changed.
class PreviousFrame {
public:
    bool Empty() const { return colours_.empty(); }
    uint32_t At(int32_t x, int32_t y) const { return colours_[static_cast<size_t>(y) * width_ + x]; }
    void Take(const Picture& picture, const PixelRect& area) {
        // The first call fixes the width and sets every pixel to 0, so it must be given the whole
        // picture; a smaller area would leave black where later comparisons expect real colours.
        if (colours_.empty()) {
            width_ = picture.Width();
            colours_.assign(static_cast<size_t>(picture.Width()) * picture.Height(), 0);
        }
        for (int32_t y = area.y; y < area.y + area.height; ++y)
            for (int32_t x = area.x; x < area.x + area.width; ++x)
                colours_[static_cast<size_t>(y) * width_ + x] = ColourAt(picture, x, y);
    }

private:
    int32_t width_ = 0;
    std::vector<uint32_t> colours_;
};

// The part of `area` whose pixels differ from the previous frame.
PixelRect ReallyChanged(const Picture& picture, const PixelRect& area, const PreviousFrame& previous) {
    if (previous.Empty()) return area;
    // The bounds start inside out, so the first differing pixel sets all four, and an area without
    // one leaves right below left. For the area {10, 20, 30, 5} they start at left 40, right 9,
    // top 25, bottom 19; if only (12, 21) and (15, 23) differ, they end at 12, 15, 21, 23 and the
    // result is {12, 21, 4, 3}.
    int32_t left = area.x + area.width, right = area.x - 1, top = area.y + area.height, bottom = area.y - 1;
    for (int32_t y = area.y; y < area.y + area.height; ++y) {
        for (int32_t x = area.x; x < area.x + area.width; ++x) {
            if (ColourAt(picture, x, y) == previous.At(x, y)) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < left) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

// The colours that occur, in order of appearance, and one more index for
// "as the previous frame left it".
class Palette {
public:
    static constexpr int kMaxColours = 255;  // the 256th index is the transparent one

    bool Add(uint32_t colour) {
        if (colour == last_ || index_.count(colour)) return true;
        // A colour already stored is accepted above even when the table is full; only a 256th
        // distinct colour is refused.
        if (static_cast<int>(colours_.size()) == kMaxColours) return false;
        index_.emplace(colour, static_cast<GifByteType>(colours_.size()));
        colours_.push_back(colour);
        last_ = colour;
        return true;
    }
    GifByteType IndexOf(uint32_t colour) {
        if (colour != last_) {
            last_ = colour;
            lastIndex_ = index_.at(colour);
        }
        return lastIndex_;
    }
    GifByteType Transparent() const { return static_cast<GifByteType>(colours_.size()); }
    int Size() const { return static_cast<int>(colours_.size()) + 1; }
    const std::vector<uint32_t>& Colours() const { return colours_; }

private:
    std::vector<uint32_t> colours_;
    std::unordered_map<uint32_t, GifByteType> index_;
    // Packed colours use 24 bits, so this start value equals none of them.
    uint32_t last_ = 0xFFFFFFFF;
    GifByteType lastIndex_ = 0;
};

// The output callback of giflib: UserData is the byte array given to EGifOpen, and returning the
// full length reports success.
int AppendToBytes(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

QString GifError(int code) { return QString::fromUtf8(GifErrorString(code)); }

// Frames go into a GIF in memory: a global palette, the loop extension, then
// for each frame its delay and the rectangle that changed, with the pixels
// that did not change transparent.
class GifEncoder {
public:
    GifEncoder(const Palette& palette, int32_t width, int32_t height) {
        int error = 0;
        gif_ = EGifOpen(&bytes_, AppendToBytes, &error);
        if (!gif_) {
            problem_ = GifError(error);
            return;
        }
        // The size of a GIF colour table is a power of two: 20 colours and the transparent index
        // need 21 entries and get 32, the rest black.
        int size = 2;
        while (size < palette.Size()) size *= 2;
        std::vector<GifColorType> colours(static_cast<size_t>(size), GifColorType{0, 0, 0});
        for (size_t i = 0; i < palette.Colours().size(); ++i) {
            const uint32_t colour = palette.Colours()[i];
            colours[i] = {static_cast<GifByteType>(colour >> 16), static_cast<GifByteType>(colour >> 8),
                          static_cast<GifByteType>(colour)};
        }
        // Delays, transparency and the loop block are GIF89a's.
        EGifSetGifVersion(gif_, true);
        ColorMapObject* map = GifMakeMapObject(size, colours.data());
        const bool described = map && EGifPutScreenDesc(gif_, width, height, 8, 0, map) == GIF_OK;
        // The library has made its own copy of the map, so this one is freed whether or not the
        // call succeeded.
        GifFreeMapObject(map);
        if (!described) {
            Fail();
            return;
        }
        // NETSCAPE2.0: loop for ever (a count of 0).
        static const GifByteType kLoop[] = {1, 0, 0};
        if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
            EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") != GIF_OK ||
            EGifPutExtensionBlock(gif_, sizeof kLoop, kLoop) != GIF_OK || EGifPutExtensionTrailer(gif_) != GIF_OK) {
            Fail();
        }
    }
    ~GifEncoder() {
        if (gif_) EGifCloseFile(gif_, nullptr);
    }

    void AddFrame(const Picture& picture, PixelRect area, const PreviousFrame& previous, Palette& palette,
                  int hundredths) {
        if (!problem_.isEmpty()) return;
        // A frame that changed nothing still takes its time: one pixel, left as it was.
        const bool unchanged = area.Empty();
        if (unchanged) area = {0, 0, 1, 1};
        // Leaving each frame in place is what lets a transparent pixel show the earlier one. The
        // first frame has nothing beneath it and uses no transparent index.
        GraphicsControlBlock control{DISPOSE_DO_NOT, false, hundredths,
                                     previous.Empty() ? NO_TRANSPARENT_COLOR : palette.Transparent()};
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) != GIF_OK ||
            EGifPutImageDesc(gif_, area.x, area.y, area.width, area.height, false, nullptr) != GIF_OK) {
            return Fail();
        }
        std::vector<GifByteType> line(static_cast<size_t>(area.width));
        for (int32_t y = area.y; y < area.y + area.height; ++y) {
            for (int32_t x = area.x; x < area.x + area.width; ++x) {
                const uint32_t colour = ColourAt(picture, x, y);
                const bool asBefore = !previous.Empty() && (unchanged || colour == previous.At(x, y));
                line[static_cast<size_t>(x - area.x)] = asBefore ? palette.Transparent() : palette.IndexOf(colour);
            }
            if (EGifPutLine(gif_, line.data(), area.width) != GIF_OK) return Fail();
        }
    }

    // The whole file, or why it could not be made.
    QByteArray Finish(QString* problem) {
        // Closing writes the end of the file, so it has to happen before bytes_ is returned. After
        // a problem the bytes are incomplete and the caller does not write them.
        if (gif_ && problem_.isEmpty()) {
            int error = 0;
            const int closed = EGifCloseFile(gif_, &error);
            gif_ = nullptr;
            if (closed != GIF_OK) problem_ = GifError(error);
        }
        *problem = problem_;
        return bytes_;
    }

private:
    // Reads the error code before closing frees the structure. The null pointer then keeps the
    // destructor from closing it a second time.
    void Fail() {
        problem_ = GifError(gif_->Error);
        EGifCloseFile(gif_, nullptr);
        gif_ = nullptr;
    }

    QByteArray bytes_;
    GifFileType* gif_ = nullptr;
    QString problem_;
};

}  // namespace

AnimationOutcome WriteTurnGif(const QString& path, const FieldTexts& texts, rotaxis::Projection kind,
                              double eyeDistance, int speed, rotaxis::AxisMethod method) {
    AnimationOutcome outcome;
    // The palette must come before the frames: a first replay collects the
    // colours, a second one encodes. A replay takes about a millisecond.
    Palette palette;
    bool paletteFull = false;
    // The fault is taken from this replay alone. It does not stop the encoding; only too many
    // colours do.
    outcome.fault =
        RecordTurn(texts, kind, eyeDistance, method, [&](const Picture& picture, const PixelRect& area, int) {
            for (int32_t y = area.y; y < area.y + area.height; ++y)
                for (int32_t x = area.x; x < area.x + area.width; ++x) paletteFull |= !palette.Add(ColourAt(picture, x, y));
        });
    if (paletteFull) {
        outcome.writeProblem = QString("the turn shows more than %1 colours, more than a GIF holds").arg(Palette::kMaxColours);
        return outcome;
    }

    GifEncoder encoder(palette, rotaxis::kPictureSize, rotaxis::kPictureSize);
    PreviousFrame previous;
    // Delays count hundredths of a second: speed 1 gives 2, speed 10 gives 20, and the last frame
    // stays for 200, two seconds, before the loop restarts.
    const int frameHundredths = speed * 2;
    RecordTurn(texts, kind, eyeDistance, method, [&](const Picture& picture, const PixelRect& area, int frame) {
        const PixelRect changed = ReallyChanged(picture, area, previous);
        const bool last = frame == rotaxis::kFrameCount + 1;
        encoder.AddFrame(picture, changed, previous, palette, last ? 200 : frameHundredths);
        // Empty is read before Take fills the buffer, so the first frame stores the whole picture
        // and later ones only what changed.
        previous.Take(picture, previous.Empty() ? PixelRect{0, 0, picture.Width(), picture.Height()} : changed);
    });
    QString problem;
    const QByteArray gif = encoder.Finish(&problem);
    outcome.writeProblem = problem.isEmpty() ? WriteWholeFile(path, gif) : problem;
    return outcome;
}
