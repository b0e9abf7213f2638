// Fitting an animation's colours into one GIF palette: the frequent colours
// stay exact, the rare ones become the nearest frequent one.
#include "rotaxis/engine/colour_reduction.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace rotaxis;

using rotaxis::Picture;

namespace {

void Paint(Picture& picture, int32_t x, int32_t y, uint32_t colour) {
    uint8_t* pixel = picture.Row(y) + 3 * static_cast<size_t>(x);
    pixel[0] = static_cast<uint8_t>(colour), pixel[1] = static_cast<uint8_t>(colour >> 8),
    pixel[2] = static_cast<uint8_t>(colour >> 16);
}

int SquaredDistance(uint32_t a, uint32_t b) {
    int sum = 0;
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

// The nearest of the colours, found by trying each; ties go to the first.
uint32_t NearestByTrying(uint32_t colour, const std::vector<uint32_t>& colours) {
    return *std::min_element(colours.begin(), colours.end(), [&](uint32_t a, uint32_t b) {
        return SquaredDistance(colour, a) < SquaredDistance(colour, b);
    });
}

// 300 different near-greys, one for each x from 0 to 299.
uint32_t GreyOf(int32_t x) {
    const auto level = static_cast<uint32_t>(x * 255 / 299);
    return level << 16 | level << 8 | static_cast<uint32_t>(x % 7);
}

}  // namespace

// A 300 x 5 picture: row 0 holds 300 different near-greys once each, each on
// less than a thousandth of the pixels; the other rows are 0x102030. Of 301
// colours the palette keeps 0x102030 first and thins out the greys evenly;
// each pixel shows the nearest colour kept.
TEST(ColourReduction, KeepsTheFrequentColoursAndThinsOutTheShades) {
    Picture picture;
    picture.Reset(300, 5);
    for (int32_t x = 0; x < 300; ++x) {
        Paint(picture, x, 0, GreyOf(x));
        for (int32_t y = 1; y < 5; ++y) Paint(picture, x, y, 0x102030);
    }
    ColourReduction reduction;
    reduction.Count(picture);
    const std::vector<uint32_t> kept = reduction.ChoosePalette().Colours();
    ASSERT_LE(kept.size(), size_t(GifPalette::kMaxColours));
    EXPECT_GT(kept.size(), size_t(GifPalette::kMaxColours) / 2);
    EXPECT_EQ(kept.front(), 0x102030u);

    reduction.Reduce(picture);
    for (int32_t x = 0; x < 300; ++x) {
        const uint32_t shown = ColourAt(picture, x, 0);
        EXPECT_EQ(shown, NearestByTrying(GreyOf(x), kept)) << x;
        // Neighbouring greys differ by about one level in red and green.
        EXPECT_LE(SquaredDistance(shown, GreyOf(x)), 2 * 2 * 2 + 6 * 6) << x;
        EXPECT_EQ(ColourAt(picture, x, 4), 0x102030u) << x;
    }
}

// Colours that each cover a thousandth of the pixels or more stay exact, even
// when they are as close as two shades.
TEST(ColourReduction, KeepsEachFrequentColourExactly) {
    Picture picture;
    picture.Reset(300, 5);
    for (int32_t x = 0; x < 300; ++x) {
        Paint(picture, x, 0, GreyOf(x));
        for (int32_t y = 1; y < 5; ++y) Paint(picture, x, y, y % 2 ? 0xFFCCCC : 0xFFCDCD);
    }
    ColourReduction reduction;
    reduction.Count(picture);
    const std::vector<uint32_t> kept = reduction.ChoosePalette().Colours();
    ASSERT_GE(kept.size(), 2u);
    EXPECT_EQ(std::vector<uint32_t>(kept.begin(), kept.begin() + 2), (std::vector<uint32_t>{0xFFCCCC, 0xFFCDCD}));
    reduction.Reduce(picture);
    for (int32_t x = 0; x < 300; ++x)
        for (int32_t y = 1; y < 5; ++y) EXPECT_EQ(ColourAt(picture, x, y), y % 2 ? 0xFFCCCCu : 0xFFCDCDu);
}

// With no more colours than a GIF holds, nothing changes.
TEST(ColourReduction, FewColoursStayAsTheyAre) {
    Picture picture;
    picture.Reset(4, 3);
    Paint(picture, 1, 1, 0xFF0000);
    Paint(picture, 2, 1, 0x00FF00);
    Paint(picture, 3, 2, 0x0000FF);
    ColourReduction reduction;
    reduction.Count(picture);
    EXPECT_EQ(reduction.ChoosePalette().Colours(), (std::vector<uint32_t>{0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000}));
    std::vector<uint32_t> before, after;
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x) before.push_back(ColourAt(picture, x, y));
    reduction.Reduce(picture);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x) after.push_back(ColourAt(picture, x, y));
    EXPECT_EQ(after, before);
}
