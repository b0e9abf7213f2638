// Every fault says where it arose: the operation that raised it names its
// quantities, and the step of the Start under way adds where it was. The
// message, which the error box shows, stays the bare fault's. The core
// records the fault; the engine's explanation words it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "initial_scene.h"
#include "rotaxis/core.h"
#include "rotaxis/engine/fault_explanation.h"

using namespace rotaxis;

namespace {

// A Start of the initial values with one change, made after the box is read.
class ChangedStart {
public:
    explicit ChangedStart(std::function<void(SceneView&, StartScene&)> change) : change_(std::move(change)) {}

    // Plays one Start and returns the fault that ended it. beforeStart acts on the window and
    // angles after they have their initial values, so its changes are the ones the Start sees.
    FloatingPointFault Run(const std::function<void(SceneView&, StartScene&)>& beforeStart) {
        view_->SetPictureSize(500, 500);
        view_->Window = {initial_scene::kX1, initial_scene::kX2, initial_scene::kY1, initial_scene::kY2};
        StartScene scene;
        scene.Alfa = initial_scene::kAlfa, scene.Beta = initial_scene::kBeta;
        beforeStart(*view_, scene);
        try {
            PlayWithoutWaiting(*view_, scene, [this](StartScene& read) {
                // ReadBox must come first, since it fills in the initial box and would overwrite
                // the change.
                initial_scene::ReadBox(read);
                change_(*view_, read);
            });
        } catch (const FloatingPointFault& fault) {
            return fault;
        }
        // ADD_FAILURE records the failure and goes on, whereas FAIL returns without a value and
        // cannot be used in a function that returns one. The fault below only satisfies the return
        // type.
        ADD_FAILURE() << "the Start ran to its end";
        return FloatingPointFault(FloatingPointFault::Kind::Overflow);
    }

private:
    std::unique_ptr<SceneView> view_ = std::make_unique<SceneView>();
    std::function<void(SceneView&, StartScene&)> change_;
};

// Fills the place of whichever of the two changes a case does not need.
void Unchanged(SceneView&, StartScene&) {}

// The eye as the central projection places it, computed as the Start does.
TPoint3D EyeOf(const SceneView& view, double distance) {
    // Multiplying in Extended and rounding once to double gives the very coordinates of the eye. A
    // difference in the last bit would leave a tiny nonzero distance and no division by zero.
    // TowardViewer is zero in a new view, so this is called from the change made during the Start,
    // not from beforeStart.
    const TPoint3D& d = view.Camera.TowardViewer;
    return {static_cast<double>(Extended{d.x} * distance), static_cast<double>(Extended{d.y} * distance),
            static_cast<double>(Extended{d.z} * distance), 1};
}

// One way to make a Start fail. The origin also supplies the test's name, so it must stay unique
// after its punctuation has been replaced by underscores.
struct FaultCase {
    const char* origin;
    std::function<void(SceneView&, StartScene&)> beforeStart;  // on the visible window and the angles
    std::function<void(SceneView&, StartScene&)> afterReadBox;  // on the box and the axis
    const char* message;
    std::vector<std::string> explained;  // in the explanation, in this order
};

class EveryStartFault : public testing::TestWithParam<FaultCase> {};

TEST_P(EveryStartFault, SaysWhereItAroseAndKeepsItsMessage) {
    const FaultCase& c = GetParam();
    // The temporary ChangedStart and its view are destroyed at the end of this statement, so the
    // explanation below is worded from what the fault itself carries.
    const FloatingPointFault fault = ChangedStart(c.afterReadBox).Run(c.beforeStart);
    EXPECT_STREQ(fault.what(), c.message);
    const std::string explanation = ExplanationOf(fault);
    size_t from = 0;
    for (const std::string& part : c.explained) {
        const size_t at = explanation.find(part, from);
        EXPECT_NE(at, std::string::npos) << "\"" << part << "\" in: " << explanation;
        // Searching on from the end of the last match enforces the order of the parts. A part that
        // is not found leaves the position alone, so the later ones are still checked.
        if (at != std::string::npos) from = at + part.size();
    }
}

// Each case changes as little as it can, so that the Start gets as far as the step meant to fail.
// For the narrow window, 5e-324 is the smallest positive double, and 500 divided by it is about
// 1e326, beyond the range of a double. The angles of 0 make one component of the viewing direction
// exactly zero. Where a step adds its place, the expected parts run from the operation outward:
// the pixel, then the segment, then the box.
INSTANTIATE_TEST_SUITE_P(
    Origins, EveryStartFault,
    testing::Values(
        FaultCase{"no width", [](SceneView& v, StartScene&) { v.Window.X2 = v.Window.X1; }, Unchanged,
                  "Floating point division by zero", {"divides the picture's width of 500 pixels by X2 - X1", "no width: X1 = X2 = -10."}},
        FaultCase{"no height", [](SceneView& v, StartScene&) { v.Window.Y2 = v.Window.Y1; }, Unchanged,
                  "Floating point division by zero", {"no height: Y1 = Y2 = -15."}},
        FaultCase{"a window too narrow",
                  [](SceneView& v, StartScene&) { v.Window.X2 = 5e-324, v.Window.X1 = 0; }, Unchanged,
                  "Floating point overflow", {"X2 - X1 = 5e-324, leaves the range of a double"}},
        FaultCase{"horizontal angle 0", [](SceneView&, StartScene& s) { s.Alfa = 0; }, Unchanged,
                  "Floating point division by zero",
                  {"viewing direction's y component, which is 0 at a horizontal angle of 0 and a vertical angle of 20"}},
        FaultCase{"vertical angle 0", [](SceneView&, StartScene& s) { s.Beta = 0; }, Unchanged,
                  "Floating point division by zero", {"z component, which is 0 at a horizontal angle of 30 and a vertical angle of 0"}},
        FaultCase{"a corner beyond the pixels", Unchanged, [](SceneView&, StartScene& s) { s.Box[0].x = 1e300; },
                  "Invalid floating point operation",
                  {"beyond the pixel range: its picture coordinate u = ", "32-bit integer.",
                   "It arose on the segment from (1e+300, 0, 3) to (1, 0, 3).", "It arose while drawing the box."}},
        FaultCase{"PQ beyond the pixels", Unchanged, [](SceneView&, StartScene& s) { s.Q.z = 1e12; },
                  "Invalid floating point operation",
                  {"pixel row", "It arose while drawing the axis PQ."}},
        FaultCase{"the axis parallel to the y-z plane", Unchanged, [](SceneView&, StartScene& s) { s.Q.x = s.P.x; },
                  "Floating point division by zero",
                  {"phi = arctan(dy/dx) needs dx != 0", "It arose while composing the matrix M"}},
        FaultCase{"the axis parallel to z", Unchanged, [](SceneView&, StartScene& s) { s.Q.x = s.P.x, s.Q.y = s.P.y; },
                  "Invalid floating point operation", {"parallel to the z axis"}},
        FaultCase{"the axis parallel to the x-y plane", Unchanged, [](SceneView&, StartScene& s) { s.Q.z = s.P.z; },
                  "Floating point division by zero", {"theta = arctan(r/dz) needs dz != 0"}},
        FaultCase{"P = Q", Unchanged, [](SceneView&, StartScene& s) { s.Q = s.P; }, "Invalid floating point operation",
                  {"P = Q: two equal points fix no axis"}},
        FaultCase{"P = Q by atan2", [](SceneView&, StartScene& s) { s.Method = AxisMethod::Atan2; },
                  [](SceneView&, StartScene& s) { s.Q = s.P; }, "Invalid floating point operation", {"P = Q"}},
        // A far axis: the box fits the pixels at first and leaves them as it turns.
        FaultCase{"a turned box beyond the pixels", Unchanged,
                  [](SceneView&, StartScene& s) {
                      // The axis is about 1e8 from the box, so turning swings the box far away. A
                      // step is a hundredth of a turn, 3.6 degrees, so step 25 is at 90 degrees.
                      // The distance must be small enough for PQ itself to be drawn, or the fault
                      // would arise there instead.
                      s.P = {1e8, 1, -15, 1};
                      // The sum 1e8 + 9 is exact in a double, so dx is 9 and the classic method
                      // can still form its angles.
                      s.Q = {1e8 + 9, 20, 20, 1};
                  },
                  "Invalid floating point operation", {"beyond the pixel range", "It arose while drawing step 25 of the turn."}},
        FaultCase{"a corner at the eye", [](SceneView&, StartScene& s) { s.Kind = Projection::Central; },
                  [](SceneView& v, StartScene& s) { s.Box[0] = EyeOf(v, s.EyeDistance); },
                  "Floating point division by zero", {"in front of the eye along the viewing direction, and that is 0"}},
        FaultCase{"a corner at the eye, spherically", [](SceneView&, StartScene& s) { s.Kind = Projection::Spherical; },
                  [](SceneView& v, StartScene& s) { s.Box[0] = EyeOf(v, s.EyeDistance); },
                  "Floating point division by zero", {"from the eye, and that is 0: the point is the eye."}}),
    [](const testing::TestParamInfo<FaultCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names. The cast matters
        // because isalnum is undefined for a negative char.
        std::string name;
        for (const char c : std::string(info.param.origin)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Reading a field and fitting Y2 happen outside a Start.
TEST(FaultExplanation, ANumberTooLargeQuotesItsText) {
    try {
        TextToNumber("1e999");
        FAIL();
    } catch (const FloatingPointFault& fault) {
        EXPECT_STREQ(fault.what(), "Floating point overflow");
        EXPECT_EQ(ExplanationOf(fault),
                  "The number \"1e999\" is beyond the range of a double, whose largest value is about 1.8e308.");
    }
    try {
        // A long text is quoted only in part: the first 40 of the 100 nines, followed by three
        // dots.
        TextToNumber(std::string(100, '9') + "e400");
        FAIL();
    } catch (const FloatingPointFault& fault) {
        EXPECT_NE(ExplanationOf(fault).find("\"" + std::string(40, '9') + "...\""), std::string::npos);
    }
}

TEST(FaultExplanation, Y2WithoutAWidthSaysSo) {
    try {
        // X2 - X1 is 30 here, so the zero width divides a nonzero number, and the fault is a
        // division by zero rather than an invalid operation.
        EqualScaleY2(-10, 20, -15, 0, 500);
        FAIL();
    } catch (const FloatingPointFault& fault) {
        EXPECT_STREQ(fault.what(), "Floating point division by zero");
        EXPECT_NE(ExplanationOf(fault).find("the view window has no width"), std::string::npos);
    }
}

}  // namespace
