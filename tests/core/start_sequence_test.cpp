// The drawing of a whole Start without any window: the static scene in copy
// mode, then the turn in not-xor mode with every eighth position kept.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "initial_scene.h"
#include "picture_bytes.h"
#include "rotaxis/animation.h"
#include "rotaxis/axis_rotation.h"
#include "rotaxis/draw3d.h"
#include "rotaxis/start_drawing.h"
#include "rotaxis/transforms.h"

using namespace rotaxis;

namespace {

// Positions B0 to B100, each from the one before.
std::vector<TBox> Positions() {
    const TMatrix4 M = AxisRotation(initial_scene::kP, initial_scene::kQ, kRotationStep);
    std::vector<TBox> positions{initial_scene::kBox};
    for (int i = 1; i <= kFrameCount; ++i) positions.push_back(TransformBox(positions.back(), M));
    return positions;
}

bool IsTracePosition(int i) { return i == 0 || (i % kTracePeriod == kTracePeriod - 1 && i < kFrameCount); }

// How many of the scene's single segments cover each pixel: the axes, PQ and
// every edge of the given positions, each counted on its own.
class Coverage {
public:
    explicit Coverage(const std::vector<TBox>& boxes) : counts_(500 * 500, 0) {
        initial_scene::PrepareView(scratch_);
        DrawAxes(scratch_);
        Collect();
        scratch_.Line3D(initial_scene::kP, initial_scene::kQ, 0, 180, 0);
        Collect();
        for (const TBox& box : boxes) {
            for (int edge = 0; edge < 12; ++edge) {
                static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                                      {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
                scratch_.Line3D(box[kEdges[edge][0]], box[kEdges[edge][1]], 0, 0, 200);
                Collect();
            }
        }
    }
    int At(int32_t x, int32_t y) const { return counts_[y * 500 + x]; }

private:
    void Collect() {
        for (int32_t y = 0; y < 500; ++y)
            for (int32_t x = 0; x < 500; ++x)
                if (!IsWhite(scratch_.Image, x, y)) ++counts_[y * 500 + x];
        scratch_.FillPicture(255, 255, 255);
    }
    TDraw3D scratch_;
    std::vector<int> counts_;
};

class StartSequence : public testing::Test {
protected:
    // The program's Start of the initial values.
    void RunStart(std::function<void(int frame)> whileWaiting = [](int) {}) {
        initial_scene::Start(std::move(whileWaiting)).Run(view, scene);
    }
    TDraw3D view;
    StartScene scene;
    const std::vector<TBox> positions = Positions();
};

}  // namespace

TEST_F(StartSequence, LeavesTheStartingBoxAndEveryEighthPosition) {
    RunStart();
    EXPECT_EQ(view.Image.Canvas.Pen.Mode, PenMode::NotXor);

    std::vector<TBox> trace;
    for (int i = 0; i <= kFrameCount; ++i)
        if (IsTracePosition(i)) trace.push_back(positions[i]);
    ASSERT_EQ(trace.size(), 13u);

    // The static scene in copy mode with the twelve kept positions inverted
    // over it, each once: the picture the run must leave.
    TDraw3D expected;
    initial_scene::PrepareView(expected);
    DrawAxes(expected);
    expected.DrawBox(positions[0], 0, 0, 200);
    expected.Line3D(initial_scene::kP, initial_scene::kQ, 0, 180, 0);
    expected.Image.Canvas.Pen.Mode = PenMode::NotXor;
    for (size_t k = 1; k < trace.size(); ++k) expected.DrawBox(trace[k], 0, 0, 200);
    EXPECT_EQ(Snapshot(view.Image), Snapshot(expected.Image));

    // Every pixel of the thirteen boxes that no other segment crosses is
    // coloured; a position that was erased, such as 50 or 100, has left none.
    const Coverage traceCoverage(trace);
    TDraw3D alone;
    initial_scene::PrepareView(alone);
    for (const TBox& box : trace) alone.DrawBox(box, 0, 0, 200);
    int checked = 0;
    for (int32_t y = 0; y < 500; ++y) {
        for (int32_t x = 0; x < 500; ++x) {
            if (IsWhite(alone.Image, x, y) || traceCoverage.At(x, y) != 1) continue;
            ASSERT_FALSE(IsWhite(view.Image, x, y)) << x << ", " << y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 1000);

    for (const int erased : {1, 50, 100}) {
        std::vector<TBox> withErased = trace;
        withErased.push_back(positions[erased]);
        const Coverage coverage(withErased);
        TDraw3D erasedAlone;
        initial_scene::PrepareView(erasedAlone);
        erasedAlone.DrawBox(positions[erased], 0, 0, 200);
        int off = 0;
        for (int32_t y = 0; y < 500; ++y) {
            for (int32_t x = 0; x < 500; ++x) {
                if (IsWhite(erasedAlone.Image, x, y) || coverage.At(x, y) != 1) continue;
                ASSERT_TRUE(IsWhite(view.Image, x, y)) << "position " << erased << " at " << x << ", " << y;
                ++off;
            }
        }
        // Position 100 is the starting box again, up to rounding: it lies on it.
        if (erased != 100) {
            EXPECT_GT(off, 100) << erased;
        }
    }
}

TEST_F(StartSequence, TheStartingBoxIsGoneWhileTheFirstFrameWaits) {
    const Coverage startCoverage({positions[0]});
    TDraw3D startAlone;
    initial_scene::PrepareView(startAlone);
    startAlone.DrawBox(positions[0], 0, 0, 200);
    int checked = 0;
    RunStart([&](int frame) {
        if (frame != 1) return;
        for (int32_t y = 0; y < 500; ++y) {
            for (int32_t x = 0; x < 500; ++x) {
                if (IsWhite(startAlone.Image, x, y) || startCoverage.At(x, y) != 1) continue;
                ASSERT_TRUE(IsWhite(view.Image, x, y)) << x << ", " << y;
                ++checked;
            }
        }
    });
    EXPECT_GT(checked, 100);
}

// A Start begun while another waits plays to its end; the outer one then goes
// on from the inner one's last position, with its own frame count and M.
TEST_F(StartSequence, ANestedStartLeavesItsLastPositionToTheOuterOne) {
    TBox innerLast{}, outerAtFrame11{};
    std::vector<int> frames;
    RunStart([&](int frame) {
        frames.push_back(frame);
        if (frame == 10 && frames.size() == 10) {
            initial_scene::Start([&](int innerFrame) { frames.push_back(innerFrame); }).Run(view, scene);
            innerLast = scene.Box;
        }
        if (frame == 11) outerAtFrame11 = scene.NewBox;
    });
    EXPECT_EQ(frames.size(), 2u * kFrameCount);
    EXPECT_EQ(innerLast, positions[kFrameCount]);
    const TMatrix4 M = AxisRotation(initial_scene::kP, initial_scene::kQ, kRotationStep);
    EXPECT_EQ(outerAtFrame11, TransformBox(positions[kFrameCount], M));
    // Frames 11 to 100 of the outer run turn the inner run's last position.
    TBox last = positions[kFrameCount];
    for (int frame = 11; frame <= kFrameCount; ++frame) last = TransformBox(last, M);
    EXPECT_EQ(scene.Box, last);
}
