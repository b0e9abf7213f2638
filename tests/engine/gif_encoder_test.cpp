// The GIF encoder: its palette, its ownership of the library's encoder, and
// the frames it writes, decoded with giflib and compared with the pictures.
#include "rotaxis/engine/gif_encoder.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "gif_frames.h"
#include "picture_bytes.h"

using namespace rotaxis;

using rotaxis::Picture;
using rotaxis::PixelRect;

namespace {

constexpr uint32_t kWhiteColour = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

void Paint(Picture& picture, int32_t x, int32_t y, uint32_t colour) {
    uint8_t* pixel = picture.Row(y) + 3 * static_cast<size_t>(x);
    pixel[0] = static_cast<uint8_t>(colour), pixel[1] = static_cast<uint8_t>(colour >> 8),
    pixel[2] = static_cast<uint8_t>(colour >> 16);
}

// Three frames of a 6 x 4 picture: white, a red pixel, a blue line over it.
struct Animation {
    std::vector<std::vector<uint8_t>> pictures;
    std::string bytes;
};

GifPalette PaletteOf(std::initializer_list<uint32_t> colours) {
    GifPalette palette;
    for (const uint32_t colour : colours) palette.Add(colour);
    return palette;
}

// Feeds the three frames; `between` may do something to the encoder after
// the first one.
template <typename Between>
Animation Encode(Between&& between) {
    Animation animation;
    Picture picture;
    picture.Reset(6, 4);
    GifEncoder encoder(PaletteOf({kWhiteColour, kRed, kBlue}), 6, 4);
    encoder.AddFrame(picture, {0, 0, 6, 4}, 5);
    animation.pictures.push_back(Snapshot(picture));
    GifEncoder moved = between(std::move(encoder));
    Paint(picture, 2, 1, kRed);
    moved.AddFrame(picture, {2, 1, 1, 1}, 5);
    animation.pictures.push_back(Snapshot(picture));
    for (int32_t x = 1; x < 5; ++x) Paint(picture, x, 3, kBlue);
    // A rectangle larger than what changed: only the blue line is new.
    moved.AddFrame(picture, {0, 0, 6, 4}, 200);
    animation.pictures.push_back(Snapshot(picture));
    const GifFile file = moved.Finish();
    EXPECT_EQ(file.problem, "");
    animation.bytes = file.bytes;
    return animation;
}

GifEncoder AsItIs(GifEncoder encoder) { return encoder; }

}  // namespace

// The encoder owns the library's: a copy would close it twice.
static_assert(!std::is_copy_constructible_v<GifEncoder> && !std::is_copy_assignable_v<GifEncoder>);
static_assert(std::is_nothrow_move_constructible_v<GifEncoder> && std::is_nothrow_move_assignable_v<GifEncoder>);

TEST(GifPalette, IndicesFollowTheOrderOfAppearance) {
    GifPalette palette;
    EXPECT_TRUE(palette.Add(kWhiteColour));
    EXPECT_TRUE(palette.Add(kRed));
    EXPECT_TRUE(palette.Add(kWhiteColour));
    EXPECT_TRUE(palette.Add(kBlue));
    EXPECT_EQ(palette.Colours(), (std::vector<uint32_t>{kWhiteColour, kRed, kBlue}));
    EXPECT_EQ(palette.Size(), 4);
    EXPECT_EQ(palette.Transparent(), 3);
    EXPECT_EQ(palette.IndexOf(kBlue), 2);
    EXPECT_EQ(palette.IndexOf(kWhiteColour), 0);
    EXPECT_EQ(palette.IndexOf(kRed), 1);
}

// The colour added last is the one the cache remembers: its index must be
// the one it was given, not the one looked up before.
TEST(GifPalette, TheColourAddedLastHasItsOwnIndex) {
    GifPalette palette;
    palette.Add(kWhiteColour);
    palette.Add(kRed);
    EXPECT_EQ(palette.IndexOf(kRed), 1);
    GifPalette lookedUp;
    lookedUp.Add(kWhiteColour);
    EXPECT_EQ(lookedUp.IndexOf(kWhiteColour), 0);
    lookedUp.Add(kGreen);
    EXPECT_EQ(lookedUp.IndexOf(kGreen), 1);
    EXPECT_EQ(lookedUp.IndexOf(kWhiteColour), 0);
}

TEST(GifPalette, HoldsTwoHundredAndFiftyFiveColours) {
    GifPalette palette;
    for (uint32_t colour = 0; colour < GifPalette::kMaxColours; ++colour) ASSERT_TRUE(palette.Add(colour));
    EXPECT_TRUE(palette.Add(7));  // there already
    EXPECT_FALSE(palette.Add(0xABCDEF));
    EXPECT_EQ(palette.Size(), 256);
    EXPECT_EQ(palette.IndexOf(254), 254);
}

TEST(GifPalette, TakesTheColoursOfAnArea) {
    Picture picture;
    picture.Reset(4, 4);
    Paint(picture, 3, 3, kRed);
    GifPalette palette;
    EXPECT_TRUE(palette.AddColoursOf(picture, {0, 0, 3, 3}));
    EXPECT_EQ(palette.Colours(), (std::vector<uint32_t>{kWhiteColour}));
    EXPECT_TRUE(palette.AddColoursOf(picture, {2, 2, 2, 2}));
    EXPECT_EQ(palette.Colours(), (std::vector<uint32_t>{kWhiteColour, kRed}));
    EXPECT_EQ(ColourAt(picture, 3, 3), kRed);
}

TEST(GifEncoder, EveryFrameDecodesToItsPicture) {
    const Animation animation = Encode(AsItIs);
    const DecodedGif decoded = DecodeGif(animation.bytes);
    EXPECT_EQ(animation.bytes.substr(0, 6), "GIF89a");
    EXPECT_EQ(decoded.width, 6);
    EXPECT_EQ(decoded.height, 4);
    EXPECT_EQ(decoded.frames, animation.pictures);
    EXPECT_EQ(decoded.delays, (std::vector<int>{5, 5, 200}));
    EXPECT_TRUE(decoded.loopsForever);
}

// A frame that changed nothing still takes its time.
TEST(GifEncoder, AFrameThatChangedNothingIsKept) {
    Picture picture;
    picture.Reset(3, 3);
    GifEncoder encoder(PaletteOf({kWhiteColour}), 3, 3);
    encoder.AddFrame(picture, {0, 0, 3, 3}, 2);
    encoder.AddFrame(picture, {}, 2);
    encoder.AddFrame(picture, {0, 0, 3, 3}, 7);
    const DecodedGif decoded = DecodeGif(encoder.Finish().bytes);
    EXPECT_EQ(decoded.delays, (std::vector<int>{2, 2, 7}));
    EXPECT_EQ(decoded.frames, std::vector<std::vector<uint8_t>>(3, Snapshot(picture)));
}

// The library writes into bytes that move with the encoder: the file is the
// same whether the encoder moved on the way or not.
TEST(GifEncoder, MovingTheEncoderKeepsItsFile) {
    const Animation still = Encode(AsItIs);
    const Animation moved = Encode([](GifEncoder encoder) {
        GifEncoder elsewhere(std::move(encoder));
        return elsewhere;
    });
    const Animation assigned = Encode([](GifEncoder encoder) {
        Picture other;
        other.Reset(6, 4);
        GifEncoder target(PaletteOf({kWhiteColour}), 6, 4);
        target.AddFrame(other, {0, 0, 6, 4}, 1);
        target = std::move(encoder);  // the file in progress is closed and dropped
        return target;
    });
    EXPECT_EQ(moved.bytes, still.bytes);
    EXPECT_EQ(assigned.bytes, still.bytes);
}

TEST(GifEncoder, AFinishedEncoderTakesNoMoreFrames) {
    Picture picture;
    picture.Reset(2, 2);
    GifEncoder encoder(PaletteOf({kWhiteColour}), 2, 2);
    encoder.AddFrame(picture, {0, 0, 2, 2}, 1);
    const GifFile file = encoder.Finish();
    encoder.AddFrame(picture, {0, 0, 2, 2}, 1);
    EXPECT_EQ(DecodeGif(file.bytes).frames.size(), 1u);
}
