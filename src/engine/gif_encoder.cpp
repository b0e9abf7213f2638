#include "rotaxis/engine/gif_encoder.h"

#include <gif_lib.h>

#include <algorithm>

using rotaxis::Picture;
using rotaxis::PixelRect;

namespace {

int AppendToBytes(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    return length;
}

std::string GifError(int code) {
    const char* text = GifErrorString(code);
    return text ? text : "GIF error " + std::to_string(code);
}

}  // namespace

uint32_t ColourAt(const Picture& picture, int32_t x, int32_t y) {
    const uint8_t* pixel = picture.Row(y) + 3 * static_cast<size_t>(x);
    return uint32_t{pixel[2]} << 16 | uint32_t{pixel[1]} << 8 | pixel[0];  // red, green, blue
}

bool GifPalette::Add(uint32_t colour) {
    if (colour == last_ || index_.count(colour)) return true;
    if (static_cast<int>(colours_.size()) == kMaxColours) return false;
    const auto index = static_cast<uint8_t>(colours_.size());
    index_.emplace(colour, index);
    colours_.push_back(colour);
    last_ = colour;
    lastIndex_ = index;
    return true;
}

bool GifPalette::AddColoursOf(const Picture& picture, const PixelRect& area) {
    bool fits = true;
    for (int32_t y = area.y; y < area.y + area.height; ++y)
        for (int32_t x = area.x; x < area.x + area.width; ++x) fits &= Add(ColourAt(picture, x, y));
    return fits;
}

uint8_t GifPalette::IndexOf(uint32_t colour) {
    if (colour != last_) {
        last_ = colour;
        lastIndex_ = index_.at(colour);
    }
    return lastIndex_;
}

void GifEncoder::Closer::operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }

GifEncoder::GifEncoder(GifPalette palette, int32_t width, int32_t height)
    : palette_(std::move(palette)), width_(width), height_(height), bytes_(std::make_unique<std::string>()) {
    int error = 0;
    gif_.reset(EGifOpen(bytes_.get(), AppendToBytes, &error));
    if (!gif_) {
        problem_ = GifError(error);
        return;
    }
    int size = 2;
    while (size < palette_.Size()) size *= 2;
    std::vector<GifColorType> colours(static_cast<size_t>(size), GifColorType{0, 0, 0});
    for (size_t i = 0; i < palette_.Colours().size(); ++i) {
        const uint32_t colour = palette_.Colours()[i];
        colours[i] = {static_cast<GifByteType>(colour >> 16), static_cast<GifByteType>(colour >> 8),
                      static_cast<GifByteType>(colour)};
    }
    // Delays, transparency and the loop block are GIF89a's.
    EGifSetGifVersion(gif_.get(), true);
    ColorMapObject* map = GifMakeMapObject(size, colours.data());
    const bool described = map && EGifPutScreenDesc(gif_.get(), width, height, 8, 0, map) == GIF_OK;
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
    previous_ = std::move(other.previous_);
    return *this;
}
GifEncoder::~GifEncoder() = default;

PixelRect GifEncoder::ReallyChanged(const Picture& picture, const PixelRect& area) const {
    if (!HasPrevious()) return area;
    int32_t left = area.x + area.width, right = area.x - 1, top = area.y + area.height, bottom = area.y - 1;
    for (int32_t y = area.y; y < area.y + area.height; ++y) {
        for (int32_t x = area.x; x < area.x + area.width; ++x) {
            if (ColourAt(picture, x, y) == PreviousAt(x, y)) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < left) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

void GifEncoder::KeepAsPrevious(const Picture& picture, const PixelRect& area) {
    for (int32_t y = area.y; y < area.y + area.height; ++y)
        for (int32_t x = area.x; x < area.x + area.width; ++x)
            previous_[static_cast<size_t>(y) * width_ + x] = ColourAt(picture, x, y);
}

void GifEncoder::AddFrame(const Picture& picture, const PixelRect& changed, int hundredths) {
    if (!gif_) return;
    const bool first = !HasPrevious();
    PixelRect area = first ? PixelRect{0, 0, width_, height_} : ReallyChanged(picture, changed);
    // A frame that changed nothing still takes its time: one pixel, left as it was.
    const bool unchanged = area.Empty();
    if (unchanged) area = {0, 0, 1, 1};
    GraphicsControlBlock control{DISPOSE_DO_NOT, false, hundredths,
                                 first ? NO_TRANSPARENT_COLOR : palette_.Transparent()};
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif_.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) != GIF_OK ||
        EGifPutImageDesc(gif_.get(), area.x, area.y, area.width, area.height, false, nullptr) != GIF_OK) {
        return Fail();
    }
    std::vector<GifByteType> line(static_cast<size_t>(area.width));
    for (int32_t y = area.y; y < area.y + area.height; ++y) {
        for (int32_t x = area.x; x < area.x + area.width; ++x) {
            const uint32_t colour = ColourAt(picture, x, y);
            const bool asBefore = !first && (unchanged || colour == PreviousAt(x, y));
            line[static_cast<size_t>(x - area.x)] = asBefore ? palette_.Transparent() : palette_.IndexOf(colour);
        }
        if (EGifPutLine(gif_.get(), line.data(), area.width) != GIF_OK) return Fail();
    }
    if (first) previous_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    if (!unchanged) KeepAsPrevious(picture, area);
}

GifFile GifEncoder::Finish() {
    if (gif_) {
        int error = 0;
        if (EGifCloseFile(gif_.release(), &error) != GIF_OK) problem_ = GifError(error);
    }
    if (!problem_.empty()) return {{}, problem_};
    return {std::move(*bytes_), {}};
}

void GifEncoder::Fail() {
    problem_ = GifError(gif_->Error);
    gif_.reset();
}
