// The scene of the fields that the Presentation shows before a Start: what
// a Start of the same fields records while its first frame waits.
#include "rotaxis/engine/presentation_scene.h"

#include <gtest/gtest.h>

#include <memory>

#include "initial_scene.h"
#include "rotaxis/floating_point.h"

using namespace rotaxis;

namespace {

struct FieldsCase {
    const char* what;
    Field field;
    const char* text;
    bool shown, turns;
};

class FieldsSceneTable : public testing::TestWithParam<FieldsCase> {};

}  // namespace

TEST_P(FieldsSceneTable, IsWhatAStartRecordsBeforeItsFirstFrame) {
    const FieldsCase& c = GetParam();
    FieldTexts texts = InitialFieldTexts();
    texts[static_cast<size_t>(c.field)] = c.text;
    StartScene settings;
    settings.Method = AxisMethod::Classic;
    auto view = std::make_unique<SceneView>();
    view->SetPictureSize(kPictureSize, kPictureSize);
    const std::optional<TurnShown> scene = FieldsScene(texts, settings, *view);
    ASSERT_EQ(scene.has_value(), c.shown);
    if (!c.shown) return;
    EXPECT_EQ(scene->step, 0);
    EXPECT_FALSE(scene->finished);
    EXPECT_EQ(scene->M.has_value(), c.turns);
    // The view is set up as a Start sets it up, from the same fields.
    auto started = std::make_unique<SceneView>();
    StartScene start;
    try {
        PlayFieldsWithoutWaiting(texts, *started, start, 1);
    } catch (const FloatingPointFault&) {
        // The Start ends where its fields fault, with what it recorded.
    }
    EXPECT_EQ(view->Camera.Coefficients, started->Camera.Coefficients);
    EXPECT_EQ(view->AxisX, started->AxisX);
    EXPECT_EQ(scene->startBox, start.Shown->startBox);
    EXPECT_EQ(scene->Q, start.Shown->Q);
}

INSTANTIATE_TEST_SUITE_P(Fields, FieldsSceneTable,
                         testing::Values(FieldsCase{"initial", Field::A1, "0", true, true},
                                         FieldsCase{"Q_x_as_P_x", Field::Q1, "1", true, false},
                                         FieldsCase{"an_axis_level_with_P", Field::Q3, "-15", true, false},
                                         FieldsCase{"a_number_beyond_the_doubles", Field::B2, "1e999", false, false},
                                         FieldsCase{"a_viewing_angle_of_0", Field::Beta, "0", false, false}),
                         [](const testing::TestParamInfo<FieldsCase>& info) { return std::string(info.param.what); });

TEST(FieldsScene, HasALegendOfItsOwn) {
    EXPECT_EQ(FieldsSceneLegend(), "before the turn: Space or Start turns the box about PQ");
}
