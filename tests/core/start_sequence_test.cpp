// The drawing of a whole Start without any window: the static scene in copy
// mode, then the turn in not-xor mode with every eighth position kept.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "initial_scene.h"
#include "picture_bytes.h"
#include "rotaxis/animation.h"
#include "rotaxis/axis_rotation.h"
#include "rotaxis/scene_view.h"
#include "rotaxis/floating_point.h"
#include "rotaxis/start_scene.h"
#include "rotaxis/turn_player.h"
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
        scratch_.DrawSegment(initial_scene::kP, initial_scene::kQ, 0, 180, 0);
        Collect();
        for (const TBox& box : boxes) {
            for (int edge = 0; edge < 12; ++edge) {
                static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                                      {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
                scratch_.DrawSegment(box[kEdges[edge][0]], box[kEdges[edge][1]], 0, 0, 200);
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
    SceneView scratch_;
    std::vector<int> counts_;
};

// Ticks until `done`, failing after more ticks than any nesting of runs needs.
template <typename Done>
void TickUntil(TurnPlayer& player, Done done) {
    for (int tick = 0; !done(); ++tick) {
        ASSERT_LT(tick, 10000) << "the player never got there";
        player.Tick();
    }
}

class StartSequence : public testing::Test {
protected:
    // The program's Start of the initial values.
    void RunStart(std::function<void(int frame)> whileWaiting = [](int) {}) {
        initial_scene::Start(std::move(whileWaiting)).Run(view, scene);
    }
    SceneView view;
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
    SceneView expected;
    initial_scene::PrepareView(expected);
    DrawAxes(expected);
    expected.DrawBox(positions[0], 0, 0, 200);
    expected.DrawSegment(initial_scene::kP, initial_scene::kQ, 0, 180, 0);
    expected.Image.Canvas.Pen.Mode = PenMode::NotXor;
    for (size_t k = 1; k < trace.size(); ++k) expected.DrawBox(trace[k], 0, 0, 200);
    EXPECT_EQ(Snapshot(view.Image), Snapshot(expected.Image));

    // Every pixel of the thirteen boxes that no other segment crosses is
    // coloured; a position that was erased, such as 50 or 100, has left none.
    const Coverage traceCoverage(trace);
    SceneView alone;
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
        SceneView erasedAlone;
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
    SceneView startAlone;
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
    struct FrameLog final : TurnPlayer::Listener {
        void FrameWaiting(int frame) override { frames.push_back(frame); }
        std::vector<int> frames;
    } log;
    TurnPlayer player(view, scene, &log);
    initial_scene::ReadSetting(view, scene);
    player.Begin(initial_scene::ReadBox);
    TickUntil(player, [&] { return player.WaitingFrame() == 10; });
    initial_scene::ReadSetting(view, scene);
    ASSERT_TRUE(player.Begin(initial_scene::ReadBox));
    EXPECT_EQ(player.Depth(), 2);
    TickUntil(player, [&] { return player.Depth() != 2 || player.WaitingFrame() == kFrameCount; });
    const TBox innerLast = scene.NewBox;
    // The tick that ends the inner run ends the outer run's wait too.
    player.Tick();
    EXPECT_EQ(player.Depth(), 1);
    EXPECT_EQ(player.WaitingFrame(), 11);
    const TBox outerAtFrame11 = scene.NewBox;
    TickUntil(player, [&] { return !player.Running(); });

    std::vector<int> expected;
    for (int i = 1; i <= 10; ++i) expected.push_back(i);
    for (int i = 1; i <= kFrameCount; ++i) expected.push_back(i);
    for (int i = 11; i <= kFrameCount; ++i) expected.push_back(i);
    EXPECT_EQ(log.frames, expected);
    EXPECT_EQ(innerLast, positions[kFrameCount]);
    const TMatrix4 M = AxisRotation(initial_scene::kP, initial_scene::kQ, kRotationStep);
    EXPECT_EQ(outerAtFrame11, TransformBox(positions[kFrameCount], M));
    // Frames 11 to 100 of the outer run turn the inner run's last position.
    TBox last = positions[kFrameCount];
    for (int frame = 11; frame <= kFrameCount; ++frame) last = TransformBox(last, M);
    EXPECT_EQ(scene.Box, last);
}

// At most kMaxNestedRuns runs nest; a Start beyond them changes nothing.
TEST_F(StartSequence, StartsNestAtMostSixteenDeep) {
    TurnPlayer player(view, scene);
    for (int run = 1; run <= TurnPlayer::kMaxNestedRuns; ++run) {
        initial_scene::ReadSetting(view, scene);
        ASSERT_TRUE(player.Begin(initial_scene::ReadBox));
        player.Tick();
    }
    const std::vector<uint8_t> before = Snapshot(view.Image);
    bool read = false;
    EXPECT_FALSE(player.Begin([&](StartScene&) { read = true; }));
    EXPECT_FALSE(read);
    EXPECT_TRUE(Snapshot(view.Image) == before);
    int ticks = 0;
    for (; player.Running(); ++ticks) player.Tick();
    // The innermost run's 99 ticks, then each ending run's tick also draws a
    // frame of the run around it.
    EXPECT_EQ(ticks, TurnPlayer::kMaxNestedRuns * (kFrameCount - 1) - (TurnPlayer::kMaxNestedRuns - 1));
}

// Paused, the ticks draw nothing; a step forward draws one frame, a step
// back replays to the frame before; a fault ends only the run it arose in.
TEST_F(StartSequence, PauseStepsAndFaults) {
    std::vector<int> frames;
    struct Log final : TurnPlayer::Listener {
        explicit Log(std::vector<int>& frames) : frames(frames) {}
        void FrameWaiting(int frame) override { frames.push_back(frame); }
        std::vector<int>& frames;
    } log(frames);
    TurnPlayer player(view, scene, &log);
    initial_scene::ReadSetting(view, scene);
    player.Begin(initial_scene::ReadBox);
    player.StepBy(1);  // not paused: nothing
    EXPECT_EQ(player.WaitingFrame(), 1);
    player.TogglePause();
    player.Tick();
    EXPECT_EQ(player.WaitingFrame(), 1);
    player.StepBy(-1);  // nothing before frame 1
    player.StepBy(1);
    player.StepBy(1);
    player.StepBy(-1);
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 2}));

    // A nested Start whose axis gives no turn never runs; one that faults in
    // a frame ends there, and the paused run around it stays as it was.
    initial_scene::ReadSetting(view, scene);
    EXPECT_THROW(player.Begin([](StartScene& read) {
        initial_scene::ReadBox(read);
        read.Q = read.P;
    }),
                 FloatingPointFault);
    EXPECT_EQ(player.Depth(), 1);
    initial_scene::ReadSetting(view, scene);
    player.Begin(initial_scene::ReadBox);
    EXPECT_EQ(player.Depth(), 2);
    view.Mapping.ScaleX = 1e308;  // every point lands beyond the pixel range
    EXPECT_THROW(while (player.Depth() == 2) player.Tick(), FloatingPointFault);
    EXPECT_EQ(player.Depth(), 1);
    EXPECT_TRUE(player.Paused());
    EXPECT_EQ(player.WaitingFrame(), 2);
    player.ResumeAll();
    EXPECT_FALSE(player.Paused());
}

// Replaying to an earlier frame gives exactly the picture and positions that
// frame had when the turn passed it; ending at a frame leaves that picture.
TEST_F(StartSequence, AReplayShowsWhatTheFrameShowedBefore) {
    std::vector<uint8_t> whenFrame5FirstWaited, whenFrame5WaitedAgain;
    TBox newBoxAtFrame5{};
    int waitsAt5 = 0;
    struct AtFrame5 final : TurnPlayer::Listener {
        explicit AtFrame5(std::function<void()> call) : call(std::move(call)) {}
        void FrameWaiting(int frame) override {
            if (frame == 5) call();
        }
        std::function<void()> call;
    } atFrame5([&] {
        (++waitsAt5 == 1 ? whenFrame5FirstWaited : whenFrame5WaitedAgain) = Snapshot(view.Image);
        if (waitsAt5 == 1) newBoxAtFrame5 = scene.NewBox;
        else EXPECT_EQ(scene.NewBox, newBoxAtFrame5);
    });
    TurnPlayer player(view, scene, &atFrame5);
    initial_scene::ReadSetting(view, scene);
    player.Begin(initial_scene::ReadBox);
    TickUntil(player, [&] { return player.WaitingFrame() == 12; });
    player.SeekTo(5);
    TickUntil(player, [&] { return !player.Running(); });
    EXPECT_EQ(waitsAt5, 2);
    EXPECT_TRUE(whenFrame5WaitedAgain == whenFrame5FirstWaited);

    // The turn went on from frame 5 to its end as if never replayed.
    SceneView plain;
    StartScene plainScene;
    initial_scene::Start().Run(plain, plainScene);
    EXPECT_TRUE(Snapshot(view.Image) == Snapshot(plain.Image));
    EXPECT_EQ(scene.Box, plainScene.Box);
}

TEST_F(StartSequence, EndingAtAFrameLeavesThePictureOfItsWait) {
    std::vector<uint8_t> whileFrame30Waits;
    RunStart([&](int frame) {
        if (frame == 30) whileFrame30Waits = Snapshot(view.Image);
    });
    SceneView endedView;
    StartScene endedScene;
    initial_scene::Start().Run(endedView, endedScene, 30);
    EXPECT_TRUE(Snapshot(endedView.Image) == whileFrame30Waits);
}

// In every projection kind the not-xor pen restores exactly: the finished
// picture is the static scene with the twelve kept positions inverted over
// it, and nothing of the erased ones.
class StartInEveryProjection : public testing::TestWithParam<Projection> {};

TEST_P(StartInEveryProjection, LeavesOnlyTheTrace) {
    SceneView view;
    StartScene scene;
    scene.Kind = GetParam();
    initial_scene::Start().Run(view, scene);
    EXPECT_EQ(view.Camera.Kind, GetParam() == Projection::Parallel ? 1 : GetParam() == Projection::Central ? 2 : 3);

    SceneView expected;
    StartScene expectedScene;
    expectedScene.Kind = GetParam();
    expected.SetPictureSize(500, 500);
    expected.Window = {initial_scene::kX1, initial_scene::kX2, initial_scene::kY1, initial_scene::kY2};
    expectedScene.Alfa = initial_scene::kAlfa;
    expectedScene.Beta = initial_scene::kBeta;
    SetUpView(expected, expectedScene);
    EXPECT_EQ(expected.Camera.Eye, view.Camera.Eye);
    DrawAxes(expected);
    expected.DrawBox(initial_scene::kBox, 0, 0, 200);
    expected.DrawSegment(initial_scene::kP, initial_scene::kQ, 0, 180, 0);
    expected.Image.Canvas.Pen.Mode = PenMode::NotXor;
    const std::vector<TBox> positions = Positions();
    for (int i = 1; i < kFrameCount; ++i)
        if (IsTracePosition(i)) expected.DrawBox(positions[i], 0, 0, 200);
    EXPECT_TRUE(Snapshot(view.Image) == Snapshot(expected.Image));
}

INSTANTIATE_TEST_SUITE_P(Kinds, StartInEveryProjection,
                         testing::Values(Projection::Parallel, Projection::Central, Projection::Spherical));

TEST(SetUpView, PutsTheEyeOnTheViewingDirectionAtItsDistance) {
    SceneView view;
    view.SetPictureSize(500, 500);
    view.Window = {-10, 20, -15, 15};
    StartScene scene;
    scene.Alfa = 30, scene.Beta = 20;
    scene.Kind = Projection::Central;
    scene.EyeDistance = 25;
    SetUpView(view, scene);
    const Camera& camera = view.Camera;
    EXPECT_EQ(camera.Kind, 2);
    EXPECT_EQ(camera.Eye.x, camera.TowardViewer.x * 25);
    EXPECT_EQ(camera.Eye.y, camera.TowardViewer.y * 25);
    EXPECT_EQ(camera.Eye.z, camera.TowardViewer.z * 25);
    EXPECT_EQ(camera.Eye.w, 0);
}
