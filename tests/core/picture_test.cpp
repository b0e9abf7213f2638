#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "picture_bytes.h"
#include "rotaxis/picture.h"
#include "rotaxis/scene_view.h"

using namespace rotaxis;

namespace {

// A row's bytes are searched for anything but white, which is quicker than
// reading pixel by pixel (the clipping test looks at 900 whole pictures).
std::set<std::pair<int64_t, int64_t>> NonWhite(const Picture& picture) {
    std::set<std::pair<int64_t, int64_t>> pixels;
    const auto notWhite = [](uint8_t byte) { return byte != 255; };
    for (int32_t y = 0; y < picture.Height(); ++y) {
        const uint8_t* const row = picture.Row(y);
        const uint8_t* const end = row + 3 * picture.Width();
        for (const uint8_t* byte = std::find_if(row, end, notWhite); byte != end;
             byte = std::find_if(row + 3 * ((byte - row) / 3 + 1), end, notWhite))
            pixels.insert({(byte - row) / 3, y});
    }
    return pixels;
}

// The plain rasteriser: walk every step of Bresenham's loop from the first
// pixel to the one before the last, keeping those inside a W x H picture.
std::set<std::pair<int64_t, int64_t>> ReferenceLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t W,
                                                    int64_t H) {
    std::set<std::pair<int64_t, int64_t>> pixels;
    const int64_t dx = std::llabs(x1 - x0), dy = std::llabs(y1 - y0);
    const int64_t sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    int64_t x = x0, y = y0;
    int64_t error = major;  // twice the distance past the last minor step, plus major
    for (int64_t i = 0; i < major; ++i) {
        if (x >= 0 && x < W && y >= 0 && y < H) pixels.insert({x, y});
        error += 2 * minor;
        if (xMajor) x += sx; else y += sy;
        if (error >= 2 * major) {
            error -= 2 * major;
            if (xMajor) y += sy; else x += sx;
        }
    }
    return pixels;
}

class PictureTest : public testing::Test {
protected:
    void SetUp() override { picture.Reset(500, 500); }
    void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        picture.Canvas.MoveTo(x0, y0);
        picture.Canvas.LineTo(x1, y1);
    }
    Picture picture;
};

}  // namespace

TEST_F(PictureTest, AFreshPictureIsWhite) {
    EXPECT_EQ(picture.Width(), 500);
    EXPECT_EQ(picture.Height(), 500);
    EXPECT_TRUE(NonWhite(picture).empty());
    picture.Canvas.Pen.Color = 0;
    Line(0, 0, 100, 0);
    picture.Reset(20, 10);
    EXPECT_EQ(picture.Width(), 20);
    EXPECT_TRUE(NonWhite(picture).empty());
}

// A window repaints what the listener hears of; a fill that it did not hear
// of would leave the old picture on screen.
TEST(FillPicture, WritesBlueGreenRedIntoEveryPixelAndMarksThemAll) {
    SceneView view;
    view.SetPictureSize(500, 500);
    std::vector<PixelRect> changes;
    view.Image.SetChangeListener([&](const PixelRect& changed) { changes.push_back(changed); });
    view.Image.Canvas.Pen = {123, PenMode::NotXor};
    view.Image.Canvas.MoveTo(7, 9);
    view.FillPicture(255, 0, 0);
    for (int32_t y = 0; y < 500; ++y)
        for (int32_t x = 0; x < 500; ++x) ASSERT_EQ(PixelAt(view.Image, x, y), (Pixel{0, 0, 255}));
    EXPECT_EQ(changes, (std::vector<PixelRect>{{0, 0, 500, 500}}));
    EXPECT_EQ(view.Image.Canvas.Pen.Color, 123u);
    EXPECT_EQ(view.Image.Canvas.Pen.Mode, PenMode::NotXor);
    EXPECT_EQ(view.Image.Canvas.PenPos(), (PixelPosition{7, 9}));

    view.SetPictureSize(20, 10);
    EXPECT_EQ(changes.back(), (PixelRect{0, 0, 20, 10}));
}

TEST_F(PictureTest, LineToLeavesOutItsEndPixelAndMovesThere) {
    int changes = 0;
    picture.SetChangeListener([&](const PixelRect&) { ++changes; });
    picture.Canvas.Pen.Color = 0x0000C8;  // red 200
    Line(10, 20, 15, 20);
    EXPECT_EQ(NonWhite(picture), (std::set<std::pair<int64_t, int64_t>>{{10, 20}, {11, 20}, {12, 20}, {13, 20}, {14, 20}}));
    EXPECT_EQ(PixelAt(picture, 10, 20), (Pixel{0, 0, 200}));
    EXPECT_EQ(picture.Canvas.PenPos(), (PixelPosition{15, 20}));
    EXPECT_EQ(changes, 1);
    Line(30, 30, 30, 30);  // a line to its own start draws nothing
    EXPECT_EQ(NonWhite(picture).size(), 5u);
}

TEST_F(PictureTest, NotXorCombinesBitByBitAndTwiceRestores) {
    picture.Canvas.Pen = {0x123456, PenMode::Copy};
    Line(0, 5, 10, 5);
    picture.Canvas.Pen = {0xC80000, PenMode::NotXor};  // blue 200
    Line(0, 5, 10, 5);
    // NOT (pen XOR pixel) on every byte: blue ~(0xC8 ^ 0x12), green ~(0x00 ^ 0x34), red ~(0x00 ^ 0x56)
    EXPECT_EQ(PixelAt(picture, 3, 5), (Pixel{uint8_t(~(0xC8 ^ 0x12)), uint8_t(~0x34), uint8_t(~0x56)}));
    Line(0, 5, 10, 5);
    EXPECT_EQ(PixelAt(picture, 3, 5), (Pixel{0x12, 0x34, 0x56}));
    // Over white, not-xor shows the pen colour itself.
    Line(0, 7, 10, 7);
    EXPECT_EQ(PixelAt(picture, 3, 7), (Pixel{0xC8, 0, 0}));
}

TEST_F(PictureTest, ClippedLinesCoverThePixelsOfTheWholeLineInsideThePicture) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int32_t> far(-30000, 30000);
    std::uniform_int_distribution<int32_t> near(-100, 600);
    picture.Canvas.Pen = {0, PenMode::Copy};
    PixelRect reported;
    picture.SetChangeListener([&](const PixelRect& changed) { reported = changed; });
    // Both ends far off, one near the picture and one far off, both near.
    for (int n = 0; n < 900; ++n) {
        picture.Reset(500, 500);
        const bool bothFar = n % 3 == 0, bothNear = n % 3 == 2;
        const int32_t x0 = bothFar ? far(random) : near(random), y0 = bothFar ? far(random) : near(random);
        const int32_t x1 = bothNear ? near(random) : far(random), y1 = bothNear ? near(random) : far(random);
        if (n % 2) Line(x0, y0, x1, y1); else Line(x1, y1, x0, y0);
        const auto expected = n % 2 ? ReferenceLine(x0, y0, x1, y1, 500, 500) : ReferenceLine(x1, y1, x0, y0, 500, 500);
        ASSERT_EQ(NonWhite(picture), expected) << "(" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
        // The listener hears the bounding box of what changed.
        PixelRect bounds;
        if (!expected.empty()) {
            int64_t left = 500, top = 500, right = -1, bottom = -1;
            for (const auto& [x, y] : expected) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
            bounds = {int32_t(left), int32_t(top), int32_t(right - left + 1), int32_t(bottom - top + 1)};
        }
        ASSERT_EQ(reported, bounds);
    }
}

TEST_F(PictureTest, LinesAcrossTheWhole32BitRange) {
    constexpr int32_t kMin = INT32_MIN, kMax = INT32_MAX;
    picture.Canvas.Pen = {0, PenMode::Copy};
    Line(kMin, 3, kMax, 3);
    EXPECT_EQ(NonWhite(picture).size(), 500u);
    picture.Reset(500, 500);
    Line(kMin, kMin, kMax, kMax);
    auto pixels = NonWhite(picture);
    EXPECT_EQ(pixels.size(), 500u);
    EXPECT_TRUE(pixels.count({0, 0}) && pixels.count({499, 499}));

    // A nearly flat line: every column once, on the row nearest the true line.
    picture.Reset(500, 500);
    Line(kMin, 3, kMax, 497);
    pixels = NonWhite(picture);
    ASSERT_EQ(pixels.size(), 500u);
    const long double slope = 494.0L / (static_cast<long double>(kMax) - kMin);
    for (const auto& [x, y] : pixels) {
        const long double exactY = 3 + slope * (static_cast<long double>(x) - kMin);
        EXPECT_LE(std::abs(static_cast<long double>(y) - exactY), 0.5L) << x;
    }
    // Wholly outside: nothing.
    picture.Reset(500, 500);
    Line(kMin, -5, kMax, -1);
    Line(-1, kMin, -1, kMax);
    EXPECT_TRUE(NonWhite(picture).empty());
}

TEST(PictureSize, EmptyPicturesTakeLinesWithoutDrawing) {
    Picture picture;
    picture.Canvas.MoveTo(-5, -5);
    picture.Canvas.LineTo(5, 5);
    EXPECT_EQ(picture.Canvas.PenPos(), (PixelPosition{5, 5}));
    picture.Reset(-3, 10);
    EXPECT_EQ(picture.Width(), 0);
}
