/*
 * Writes an endlessly repeating GIF into a string in memory through giflib. The constructor opens
 * the file and writes the palette and the loop block, AddFrame appends one image at a time, and
 * Finish closes the file and hands over the bytes. A failure in giflib is kept in problem_ and
 * closes gif_; from then on AddFrame does nothing, and Finish returns the problem instead of
 * bytes.
 */
#include "rotaxis/engine/gif_encoder.h"

#include <gif_lib.h>

namespace rotaxis {

using rotaxis::Picture;
using rotaxis::PixelRect;

namespace {

// giflib calls this for each piece of output. It takes a return value other than the length as a
// failed write.
int AppendToBytes(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    return length;
}

// giflib returns null for a code it has no text for, and a std::string must not be built from
// null.
std::string GifError(int code) {
    const char* text = GifErrorString(code);
    return text ? text : "GIF error " + std::to_string(code);
}

}  // namespace

// The unique_ptr's deleter has nowhere to report an error, so it drops it. Finish therefore closes
// the file itself.
void GifEncoder::Closer::operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }

GifEncoder::GifEncoder(GifPalette palette, int32_t width, int32_t height)
    : palette_(std::move(palette)),
      width_(width),
      height_(height),
      bytes_(std::make_unique<std::string>()),
      frames_(width, height) {
    int error = 0;
    // giflib keeps this address as UserData. The string lives on the heap, so the address stays
    // valid when the encoder is moved.
    gif_.reset(EGifOpen(bytes_.get(), AppendToBytes, &error));
    if (!gif_) {
        problem_ = GifError(error);
        return;
    }
    const int size = palette_.TableSize();
    // Entries beyond the palette's own colours stay black; the table has to be filled up to a
    // power of two.
    std::vector<GifColorType> colours(static_cast<size_t>(size), GifColorType{0, 0, 0});
    for (size_t i = 0; i < palette_.Colours().size(); ++i) {
        const uint32_t colour = palette_.Colours()[i];
        // Each cast keeps the lowest eight bits: 0x336699 gives red 0x33, green 0x66 and blue
        // 0x99.
        colours[i] = {static_cast<GifByteType>(colour >> 16), static_cast<GifByteType>(colour >> 8),
                      static_cast<GifByteType>(colour)};
    }
    // Delays, transparency and the loop block are GIF89a's.
    EGifSetGifVersion(gif_.get(), true);
    ColorMapObject* map = GifMakeMapObject(size, colours.data());
    const bool described = map && EGifPutScreenDesc(gif_.get(), width, height, 8, 0, map) == GIF_OK;
    // giflib has made its own copy of the map for the screen, so this one is freed whether or not
    // the call succeeded.
    GifFreeMapObject(map);
    if (!described) {
        Fail();
        return;
    }
    // NETSCAPE2.0: loop for ever (a count of 0).
    static const GifByteType kLoop[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif_.get(), APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif_.get(), 11, "NETSCAPE2.0") != GIF_OK ||
        EGifPutExtensionBlock(gif_.get(), sizeof kLoop, kLoop) != GIF_OK || EGifPutExtensionTrailer(gif_.get()) != GIF_OK) {
        Fail();
    }
}

GifEncoder::GifEncoder(GifEncoder&&) noexcept = default;
GifEncoder& GifEncoder::operator=(GifEncoder&& other) noexcept {
    // Closing writes the end of the file: into its own bytes, before they go.
    gif_.reset();
    palette_ = std::move(other.palette_);
    width_ = other.width_;
    height_ = other.height_;
    bytes_ = std::move(other.bytes_);
    gif_ = std::move(other.gif_);
    problem_ = std::move(other.problem_);
    frames_ = std::move(other.frames_);
    return *this;
}
GifEncoder::~GifEncoder() = default;

void GifEncoder::AddFrame(const Picture& picture, const PixelRect& changed, int hundredths) {
    // Tested before Next, so no frame is worked out for a file that is already closed.
    if (gif_) AddFrame(frames_.Next(picture, changed, palette_), hundredths);
}

void GifEncoder::AddFrame(const GifFrame& frame, int hundredths) {
    if (!gif_) return;
    const PixelRect& area = frame.area;
    // The earlier image must stay in place, because the transparent pixels of a frame stand for
    // what is already shown there.
    GraphicsControlBlock control{DISPOSE_DO_NOT, false, hundredths,
                                 frame.transparent ? palette_.Transparent() : NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif_.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) != GIF_OK ||
        EGifPutImageDesc(gif_.get(), area.x, area.y, area.width, area.height, false, nullptr) != GIF_OK) {
        return Fail();
    }
    // giflib masks the lines it is given to the palette's bits, in place.
    std::vector<GifByteType> lines(frame.indices.begin(), frame.indices.end());
    GifByteType* line = lines.data();
    // The indices hold only the frame's area, without padding, so the next row begins area.width
    // further on.
    for (int32_t y = 0; y < area.height; ++y, line += area.width)
        if (EGifPutLine(gif_.get(), line, area.width) != GIF_OK) return Fail();
}

GifFile GifEncoder::Finish() {
    if (gif_) {
        int error = 0;
        // release() keeps the deleter from closing the file a second time, and this call can still
        // report a failure at the end of writing.
        if (EGifCloseFile(gif_.release(), &error) != GIF_OK) problem_ = GifError(error);
    }
    if (!problem_.empty()) return {{}, problem_};
    return {std::move(*bytes_), {}};
}

void GifEncoder::Fail() {
    // Must come before the reset, which frees the structure that holds the error code.
    problem_ = GifError(gif_->Error);
    gif_.reset();
}

}  // namespace rotaxis
