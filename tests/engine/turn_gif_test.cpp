// The turn played as the frames of a GIF, apart from any encoder: the size
// of the colour table, the palette handed over before the frames, the times
// of the speed, and frames that giflib's encoder writes and its decoder
// turns back into the pictures the recording shows.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "gif_frames.h"
#include "picture_bytes.h"
#include "rotaxis/animation.h"
#include "rotaxis/engine/gif_encoder.h"
#include "rotaxis/engine/gif_frames.h"
#include "rotaxis/engine/turn_recording.h"

using namespace rotaxis;

using rotaxis::AxisMethod;
using rotaxis::Projection;

TEST(GifPalette, ItsTableIsThePowerOfTwoThatHoldsEveryIndexAndTheTransparentOne) {
    struct Case {
        int colours, table;
    };
    // The table needs one entry more than the colours, rounded up to a power of two and at least
    // 2. So 127 colours need 128 entries and fit exactly, while 128 need 129 and take 256.
    for (const Case& c : {Case{0, 2}, {1, 2}, {2, 4}, {3, 4}, {4, 8}, {127, 128}, {128, 256}, {255, 256}}) {
        GifPalette palette;
        for (int i = 0; i < c.colours; ++i) palette.Add(static_cast<uint32_t>(i));
        EXPECT_EQ(palette.TableSize(), c.table) << c.colours << " colours";
    }
}

// Plays each turn twice from the same texts: RecordTurn gives the expected pictures and times,
// PlayTurnAsGif feeds the encoder, and the decoded file must match the first run.
TEST(PlayTurnAsGif, GivesThePicturesOfTheRecordingAtTheTimesOfTheSpeed) {
    struct Case {
        const char* name;
        Field field;
        const char* text;
        int speed;
    };
    for (const Case& c : {Case{"the initial fields", Field::A1, "0", 1}, {"another axis", Field::Q1, "14", 3},
                          {"a fault: Q.x = P.x", Field::Q1, "1", 2}}) {
        SCOPED_TRACE(c.name);
        FieldTexts texts = InitialFieldTexts();
        texts[static_cast<size_t>(c.field)] = c.text;
        std::vector<std::vector<uint8_t>> pictures;
        // Expected delays in hundredths of a second: speed 3 gives 6 for a moving frame, and the
        // finished picture gets 200.
        std::vector<int> times;
        const FaultReport recorded = RecordTurn(texts, Projection::Parallel, rotaxis::kDefaultEyeDistance,
                                                AxisMethod::Classic, [&](const RecordedFrame& frame) {
                                                    pictures.push_back(Snapshot(frame.view.Image));
                                                    // The finished picture stays two seconds.
                                                    times.push_back(frame.frame > rotaxis::kFrameCount ? 200
                                                                                                       : 2 * c.speed);
                                                });

        // Empty until the palette callback fills it, because the encoder cannot be built without
        // the palette. The frame callback dereferences it and so depends on that order.
        std::optional<GifEncoder> encoder;
        int framesBeforePalette = 0, frames = 0;
        const TurnGif played = PlayTurnAsGif(
            texts, Projection::Parallel, rotaxis::kDefaultEyeDistance, c.speed, AxisMethod::Classic,
            [&](const GifPalette& palette) {
                // Adds the frames seen so far, so the sum stays 0 only if no palette arrives after
                // a frame.
                framesBeforePalette += frames;
                encoder.emplace(palette, rotaxis::kPictureSize, rotaxis::kPictureSize);
            },
            [&](const GifFrame& frame, int hundredths) {
                ++frames;
                encoder->AddFrame(frame, hundredths);
            });
        // A fault of the turn is not a problem of the playing: the third case has to leave this
        // text empty too and report its fault separately.
        EXPECT_EQ(played.problem, "");
        EXPECT_EQ(played.fault.failed, recorded.failed);
        EXPECT_EQ(played.fault.message, recorded.message);
        ASSERT_TRUE(encoder);
        EXPECT_EQ(framesBeforePalette, 0);
        const DecodedGif decoded = DecodeGif(encoder->Finish().bytes);
        // Comparing whole vectors checks the number of frames as well as their contents.
        EXPECT_EQ(decoded.frames, pictures);
        EXPECT_EQ(decoded.delays, times);
    }
}
