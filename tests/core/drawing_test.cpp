/*
 * Draws segments, boxes and axes into a 500 by 500 picture and compares pixels, pen state and
 * stored samples with what projection, mapping and pen mode should give. Each fixture test gets a
 * newly prepared view, changes the camera, window or pen as it needs, draws, and then reads the
 * view back. A change listener counts the line pieces, including those that paint nothing. The
 * fault tests place the eye or an end point where a projection divides by zero or a pixel number
 * leaves its range, and two of them check how much state the failed call had already changed.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "fault_matchers.h"
#include "initial_scene.h"
#include "picture_bytes.h"
#include "rotaxis/scene_view.h"

using namespace rotaxis;

namespace {

// Pixel holds blue first, while the drawing calls take red, green, blue: the colour 0, 0, 200
// given to DrawBox is read back as {200, 0, 0}.
constexpr Pixel kBlue{200, 0, 0};

// A 500 x 500 view on the initial window and angles.
class Drawing : public testing::Test {
protected:
    void SetUp() override {
        initial_scene::PrepareView(view);
        // Registered after PrepareView, so nothing that call does to the picture enters the count.
        view.Image.SetChangeListener([this](const PixelRect&) { ++lineTos; });
    }
    PixelPosition PixelOf(const TPoint3D& p) const {
        // Uses the view's camera and mapping as they are at the moment of the call, so a test that
        // changes either must do so before asking for a pixel.
        const PlanePoint q = view.Camera.Project(p);
        return {view.Mapping.Column(q.u), view.Mapping.Row(q.v)};
    }
    SceneView view;
    int lineTos = 0;
};

}  // namespace

TEST(SceneView, EveryFieldStartsAtZero) {
    const SceneView fresh;
    EXPECT_EQ(fresh.Camera.Kind, 0);
    EXPECT_EQ(fresh.Camera.Eye, TPoint3D{});
    EXPECT_EQ(fresh.Camera.TowardViewer, TPoint3D{});
    EXPECT_EQ(fresh.Camera.Coefficients, ProjectionCoefficients{});
    const VisibleWindow& window = fresh.Window;
    const PixelMapping& mapping = fresh.Mapping;
    for (const double field : {mapping.ScaleX, mapping.ScaleY, mapping.OffsetX, mapping.OffsetY, window.X1, window.X2,
                               window.Y1, window.Y2}) {
        EXPECT_EQ(field, 0);
    }
    for (const TPoint3D& point : {fresh.AxisX, fresh.AxisY, fresh.AxisZ, fresh.Origin}) EXPECT_EQ(point, TPoint3D{});
    // ASSERT ends the test at the first nonzero sample instead of reporting a failure for every
    // element.
    for (size_t i = 0; i < SceneView::kSampleCapacity; ++i) {
        ASSERT_EQ(fresh.Samples[i], TPoint3D{}) << i;
        ASSERT_EQ(fresh.SphereSamples[i], TPoint3D{}) << i;
    }
    EXPECT_EQ(fresh.Image.Width(), 0);
}

// NotXor stores NOT(background XOR pen). On white, blue 200 gives NOT(255 XOR 200) = 200, and a
// second touch gives NOT(200 XOR 200) = 255, white again. A corner where three edges meet
// therefore shows blue only if an odd number of them paint its pixel. The result depends on the
// direction in which DrawBox runs each edge, so reversing one can break this test.
TEST_F(Drawing, OneNotXorPassShowsThePrimedCornersOnly) {
    view.Image.Canvas.Pen.Mode = PenMode::NotXor;
    view.DrawBox(initial_scene::kBox, 0, 0, 200);
    EXPECT_EQ(lineTos, 12);
    for (int corner = 0; corner < 8; ++corner) {
        const PixelPosition at = PixelOf(initial_scene::kBox[corner]);
        EXPECT_EQ(PixelAt(view.Image, at.x, at.y), corner < 4 ? kWhite : kBlue) << "corner " << corner;
    }
    // The second pass touches the same pixels again, so every count becomes even and the picture
    // is white throughout.
    view.DrawBox(initial_scene::kBox, 0, 0, 200);
    EXPECT_EQ(Snapshot(view.Image), std::vector<uint8_t>(500 * 500 * 3, 255));
}

// With the pen mode left as SetUp gives it, repeated touches do not cancel, so the first four
// corners show as well.
TEST_F(Drawing, CopyModeShowsEveryCorner) {
    view.DrawBox(initial_scene::kBox, 0, 0, 200);
    for (int corner = 0; corner < 8; ++corner) {
        const PixelPosition at = PixelOf(initial_scene::kBox[corner]);
        EXPECT_EQ(PixelAt(view.Image, at.x, at.y), kBlue) << "corner " << corner;
    }
}

// Restoring must not depend on what lies beneath: the background is a random fill with axes, a
// segment and three boxes, drawn in Copy mode in odd rounds and NotXor in even ones. Corners up to
// 1e7 away send lines far outside the picture, yet stay within the pixel number range, since a
// fault would end the test.
TEST_F(Drawing, ASecondNotXorPassRestoresAnyBackground) {
    std::mt19937_64 random(99);
    std::uniform_real_distribution<double> nearby(-40, 40);
    std::uniform_real_distribution<double> farOff(-1e7, 1e7);
    std::uniform_int_distribution<int> byte(0, 255);
    auto randomBox = [&](bool far) {
        TBox box;
        for (auto& corner : box) {
            auto coordinate = [&] { return far ? farOff(random) : nearby(random); };
            corner = {coordinate(), coordinate(), coordinate(), 1};
        }
        return box;
    };
    for (int n = 0; n < 60; ++n) {
        view.Image.Canvas.Pen.Mode = PenMode::Copy;
        view.FillPicture(uint8_t(byte(random)), uint8_t(byte(random)), uint8_t(byte(random)));
        DrawAxes(view);
        view.DrawSegment(initial_scene::kP, initial_scene::kQ, 0, 180, 0);
        view.Image.Canvas.Pen.Mode = n % 2 ? PenMode::Copy : PenMode::NotXor;
        for (int other = 0; other < 3; ++other) view.DrawBox(randomBox(other == 0), 0, 0, 200);
        view.Image.Canvas.Pen.Mode = PenMode::NotXor;

        // The snapshot comes after all the background drawing and just before the pair of passes,
        // so only those two can make a difference.
        const std::vector<uint8_t> before = Snapshot(view.Image);
        const TBox box = randomBox(n % 3 == 0);
        const uint8_t r = uint8_t(byte(random)), g = uint8_t(byte(random)), b = uint8_t(byte(random));
        view.DrawBox(box, r, g, b);
        view.DrawBox(box, r, g, b);
        ASSERT_EQ(Snapshot(view.Image), before) << "round " << n;
    }
}

TEST_F(Drawing, KindsZeroAndOneAreParallelAndThreeUpAreSpherical) {
    auto pictureOfKind = [&](uint8_t kind) {
        view.FillPicture(255, 255, 255);
        // Only the kind changes between pictures. Clearing first keeps the previous drawing out of
        // the comparison.
        view.Camera.Kind = kind;
        view.DrawBox(initial_scene::kBox, 0, 0, 200);
        return Snapshot(view.Image);
    };
    view.Camera.Eye = {30, -20, 25, 0};
    EXPECT_EQ(pictureOfKind(0), pictureOfKind(1));
    const std::vector<uint8_t> spherical = pictureOfKind(3);
    EXPECT_NE(spherical, pictureOfKind(1));
    for (const int kind : {4, 17, 128, 255}) EXPECT_EQ(pictureOfKind(uint8_t(kind)), spherical) << kind;
}

// The end points carry w = 9 to show that samples get w = 0 and do not inherit it.
TEST_F(Drawing, SphericalSegmentsUseTwentyOneSamplesAndTwentyPieces) {
    view.Camera.Kind = 3;
    view.Camera.Eye = {30, -20, 25, 0};
    view.DrawSegment({-5, 2, 1, 9}, {4, 8, 6, 9}, 0, 0, 200);
    EXPECT_EQ(lineTos, 20);
    // Entries 0 to 20 are written and the rest keep their initial zeros, so a change in the number
    // of samples shows up here.
    for (size_t i = 0; i < SceneView::kSampleCapacity; ++i) {
        const bool written = i <= 20;
        EXPECT_EQ(view.Samples[i] != TPoint3D{}, written) << i;
        EXPECT_EQ(view.SphereSamples[i] != TPoint3D{}, written) << i;
        EXPECT_EQ(view.Samples[i].w, 0) << i;
    }
    EXPECT_EQ(view.Samples[0], (TPoint3D{-5, 2, 1, 0}));
    // The last t is 1 + 2^-52.
    EXPECT_NEAR(view.Samples[20].x, 4, 1e-14);
    EXPECT_NEAR(view.Samples[20].z, 6, 1e-14);
    // Every sphere sample lies at |Eye| - 1 from Eye.
    const double radius = std::sqrt(30.0 * 30 + 20 * 20 + 25 * 25) - 1;
    // Entry 13 stands for a sample between the ends. The eye is (30, -20, 25), hence the plus sign
    // at y, and the radius is sqrt(1925) - 1, about 42.87.
    const TPoint3D& s = view.SphereSamples[13];
    EXPECT_NEAR(std::hypot(s.x - 30, s.y + 20, s.z - 25), radius, 1e-12);
}

// Both ends project to the same pixel, so nothing is painted, but the pen still moves there and
// takes its colour. The pen's colour number has red in the lowest byte, so blue 200 is 200 *
// 65536.
TEST_F(Drawing, CentralKindWithTheEyeAtTheOriginShrinksSegmentsToTheOrigin) {
    view.Camera.Kind = 2;
    view.DrawSegment({1, 2, 3, 1}, {-4, 5, 6, 1}, 0, 0, 200);
    EXPECT_EQ(Snapshot(view.Image), std::vector<uint8_t>(500 * 500 * 3, 255));
    EXPECT_EQ(view.Image.Canvas.PenPos(), PixelOf({0, 0, 0, 0}));
    EXPECT_EQ(view.Image.Canvas.Pen.Color, 200u * 65536);
}

// The picture plane passes through the origin at right angles to TowardViewer, so a projected
// point has a zero dot product with that direction.
TEST_F(Drawing, CentralToPlaneMeetsThePictureThroughTheOrigin) {
    view.Camera.Eye = {40, 10, 30, 0};
    const TPoint3D onPlane = view.Camera.CentralToPlane({1, 2, 3, 0});
    const TPoint3D& d = view.Camera.TowardViewer;
    EXPECT_NEAR(onPlane.x * d.x + onPlane.y * d.y + onPlane.z * d.z, 0, 1e-13);
}

struct CentralFaultCase {
    TPoint3D eye, point;
    bool toSphere;
    std::string message;
};

class CentralFaults : public Drawing, public testing::WithParamInterface<CentralFaultCase> {};

TEST_P(CentralFaults, Raise) {
    const auto& c = GetParam();
    view.Camera.Eye = c.eye;
    const Camera& camera = view.Camera;
    EXPECT_EQ(FaultOf([&] { c.toSphere ? camera.CentralToSphere(c.point) : camera.CentralToPlane(c.point); }),
              c.message);
}

// The numerator decides the kind of fault: zero over zero is an invalid operation, anything else
// over zero a division by zero. For the eye at (3, 4, 0) the sphere's radius is 5 - 1 = 4 and the
// point's distance from the eye is 0, so 4 / 0 is a division by zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, CentralFaults,
    testing::Values(
        // the point lies in the plane through the eye parallel to the picture plane
        CentralFaultCase{{0, 0, 0, 0}, {0, 0, 0, 0}, false, kInvalidOperation},
        CentralFaultCase{{0, 0, 0, 0}, {0, 0, 0, 0}, true, kDivisionByZero},   // |Eye| - 1 = -1
        CentralFaultCase{{0, 0, 1, 0}, {0, 0, 1, 0}, true, kInvalidOperation},  // |Eye| = 1
        CentralFaultCase{{3, 4, 0, 0}, {3, 4, 0, 0}, true, kDivisionByZero}));

// The eye is moved along the viewing direction, off the plane through the origin. The numerator is
// then nonzero, unlike the case above with the eye at the origin.
TEST_F(Drawing, PlaneFaultWithTheEyeOffThePlaneIsADivisionByZero) {
    const TPoint3D& d = view.Camera.TowardViewer;
    view.Camera.Eye = {10 * d.x, 10 * d.y, 10 * d.z, 0};
    EXPECT_EQ(FaultOf([&] { view.Camera.CentralToPlane(view.Camera.Eye); }), kDivisionByZero);
}

// The first end is drawable and only the second is out of range, so both ends must be converted
// before the pen's colour or position is touched.
TEST_F(Drawing, AParallelFaultLeavesPictureAndPenUnchanged) {
    view.Image.Canvas.Pen.Color = 42;
    view.Image.Canvas.MoveTo(3, 4);
    const auto before = Snapshot(view.Image);
    EXPECT_EQ(FaultOf([&] { view.DrawSegment({0, 0, 0, 1}, {1e9, 0, 0, 1}, 0, 0, 200); }), kInvalidOperation);
    EXPECT_EQ(Snapshot(view.Image), before);
    EXPECT_EQ(view.Image.Canvas.Pen.Color, 42u);
    EXPECT_EQ(view.Image.Canvas.PenPos(), (PixelPosition{3, 4}));
}

TEST_F(Drawing, ASphericalFaultWhileSamplingKeepsTheEarlierSamples) {
    view.Camera.Kind = 3;
    const TPoint3D from{-1, 0.5, 2, 1}, to{3, 1, -2, 1};
    view.DrawSegment(from, to, 0, 0, 200);
    // With the eye on the sixth sample, that sample is at distance 0 from it.
    view.Camera.Eye = view.Samples[5];
    const TPoint3D oldSphereSample = view.SphereSamples[5];
    view.FillPicture(255, 255, 255);
    view.Image.Canvas.Pen.Color = 42;
    const auto before = Snapshot(view.Image);
    // Only the plain samples are cleared. The first drawing filled both arrays, and this lets the
    // checks tell new entries from old: sample 5 is written again before its projection faults,
    // sample 6 is never reached, and sphere sample 5 keeps its earlier value.
    view.Samples.fill({});
    EXPECT_EQ(FaultOf([&] { view.DrawSegment(from, to, 0, 0, 200); }), kDivisionByZero);
    EXPECT_EQ(Snapshot(view.Image), before);
    EXPECT_EQ(view.Image.Canvas.Pen.Color, 42u);
    EXPECT_EQ(view.Samples[5].x, view.Camera.Eye.x);
    EXPECT_EQ(view.Samples[6], TPoint3D{});
    EXPECT_EQ(view.SphereSamples[5], oldSphereSample);
}

// The z axis takes its length from X2 = 20, not from Y2 = 15. The w of 7 shows that DrawAxes
// leaves that field of AxisX alone.
TEST_F(Drawing, AxesRunFromTheOriginWithZTakingTheLengthOfX) {
    view.AxisX.w = 7;
    view.Window.X2 = 20;
    view.Window.Y2 = 15;
    DrawAxes(view);
    EXPECT_EQ(view.AxisX, (TPoint3D{20, 0, 0, 7}));
    EXPECT_EQ(view.AxisY, (TPoint3D{0, 15, 0, 0}));
    EXPECT_EQ(view.AxisZ, (TPoint3D{0, 0, 20, 0}));
    EXPECT_EQ(view.Origin, TPoint3D{});
    EXPECT_EQ(lineTos, 3);
    const PixelPosition origin = PixelOf({});
    EXPECT_EQ(PixelAt(view.Image, origin.x, origin.y), (Pixel{0, 0, 255}));
    const PixelPosition zHalf = PixelOf({0, 0, 10, 0});
    EXPECT_EQ(PixelAt(view.Image, zHalf.x, zHalf.y), (Pixel{0, 0, 255}));
}

TEST_F(Drawing, ZeroLengthAxesDrawNothingButSetTheColour) {
    view.Window.X2 = 0;
    view.Window.Y2 = 0;
    DrawAxes(view);
    EXPECT_EQ(Snapshot(view.Image), std::vector<uint8_t>(500 * 500 * 3, 255));
    EXPECT_EQ(view.Image.Canvas.Pen.Color, 255u);
}

// All 12 edges are still drawn and reported to the listener, but a line of zero length paints no
// pixel.
TEST_F(Drawing, ABoxOfOnePointDrawsNothing) {
    TBox box;
    box.fill({2, 3, 4, 1});
    view.DrawBox(box, 0, 0, 200);
    EXPECT_EQ(Snapshot(view.Image), std::vector<uint8_t>(500 * 500 * 3, 255));
    EXPECT_EQ(lineTos, 12);
}
