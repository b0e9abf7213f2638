// The drawing of the scene that every front end paints: what it holds for a
// few scenes, counted from the scene's outline, and where its labels and its
// legend stand.
#include "rotaxis/engine/presentation_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "rotaxis/animation.h"
#include "rotaxis/engine/decomposition_show.h"
#include "rotaxis/engine/presentation_scene.h"

using namespace rotaxis;

namespace {

// Letters of fixed size: each character (each UTF-8 lead byte) as wide as
// 0.6 of the pixel size, each line 1.2 of it high; ink a little smaller.
class FixedMeasure : public TextMeasure {
public:
    // Three letters at 10 pixels give ink 16.5 wide and 7 high. Fixed ratios keep the layout the
    // same on every machine, whatever fonts it has.
    TextSize Ink(std::string_view utf8, const TextFont& font) const override {
        return {Characters(utf8) * 0.55 * font.pixelSize, 0.7 * font.pixelSize};
    }
    // The width is that of the widest line, the height that of all lines. At 10 pixels "ab\nc"
    // measures 12 by 24: two characters at 6 each, two lines at 12 each.
    TextSize Block(std::string_view utf8, const TextFont& font) const override {
        double widest = 0;
        int lines = 0;
        // The comparison includes the size itself, so an empty text still counts as one line and a
        // final line break adds an empty line.
        for (size_t start = 0; start <= utf8.size(); ++lines) {
            // With no further line break find gives npos, which min turns into the end of the
            // text.
            const size_t end = std::min(utf8.find('\n', start), utf8.size());
            widest = std::max(widest, Characters(utf8.substr(start, end - start)) * 0.6 * font.pixelSize);
            // Steps over the line break. After the last line this is one past the size, which ends
            // the loop.
            start = end + 1;
        }
        return {widest, lines * 1.2 * font.pixelSize};
    }

private:
    // Counts the bytes that aren't UTF-8 continuation bytes (binary 10xxxxxx), so the degree sign,
    // two bytes long, counts as one character.
    static double Characters(std::string_view utf8) {
        return static_cast<double>(std::count_if(
            utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    }
};

enum class Scene { None, Fields, Finished, Stage3 };

struct DrawingCase {
    const char* what;
    Scene scene;
    double width, height;
    OutlineStyle style;
    bool trace, cornerLabels, turnedBox;
    // Five without corner labels: three axis letters, P and Q. With them the table expects 21,
    // which leaves 16 for corners.
    size_t labels;  // axis letters, P and Q, corners
    // Corners stand so close that a label may have to cover another, as
    // little as it can, rather than be lost.
    bool crowded;
};

class DrawingTable : public testing::TestWithParam<DrawingCase> {};

// Holds everything DrawScene is given for a scene. The caption is passed on as a pointer into this
// struct, so it has to stay alive through that call. An empty turn or caption means that the scene
// has none.
struct Drawn {
    std::unique_ptr<SceneView> view = std::make_unique<SceneView>();
    std::optional<TurnShown> turn;
    std::optional<DrawingCaption> caption;
};

// Builds the scene through the engine's own calls, so the drawing is tested on views like those
// the engine makes, not on hand-made ones. Scene::None leaves the view with only its picture size
// and no turn.
Drawn SceneOf(Scene scene) {
    Drawn drawn;
    drawn.view->SetPictureSize(kPictureSize, kPictureSize);
    StartScene start;
    switch (scene) {
        case Scene::None:
            break;
        case Scene::Fields:
            drawn.turn = FieldsScene(InitialFieldTexts(), start, *drawn.view);
            break;
        case Scene::Finished:
            PlayFieldsWithoutWaiting(InitialFieldTexts(), *drawn.view, start);
            // Read only after the play, which is handed start and leaves there the turn it ended
            // on.
            drawn.turn = start.Shown;
            break;
        case Scene::Stage3: {
            // The fields are played to the end first, so the view is already filled when the
            // stage's own turn replaces the one left in start.
            PlayFieldsWithoutWaiting(InitialFieldTexts(), *drawn.view, start);
            const DecompositionShow show =
                MakeDecompositionShow(InitialFieldTexts(), kDefaultHandAngleDegrees, AxisMethod::Classic);
            const StageDrawing stage = DrawStage(show, {3, 0});
            drawn.turn = stage.scene;
            // The stage's legend, matrix and frame travel together, and this is the one scene with
            // a caption, so it alone can expect a matrix panel.
            drawn.caption = DrawingCaption{stage.legend, stage.matrix, stage.framed};
            break;
        }
    }
    return drawn;
}

// The layer that a kind of stroke is drawn in, written out as the SVG
// groups name them.
const char* GroupOf(StrokeKind kind) {
    switch (kind) {
        case StrokeKind::Axis:
        case StrokeKind::NegativeAxis:
            return "axes";
        case StrokeKind::TraceBox:
            return "trace";
        case StrokeKind::StartBox:
            return "start-box";
        case StrokeKind::CurrentBox:
            return "current-box";
        case StrokeKind::TurnedBox:
        case StrokeKind::TurnedArrow:
            return "turned-box";
        // Takes in every kind not named above, TurnArrow among them. A new kind of stroke lands
        // here silently, and the line counts fail if DrawScene puts it in another layer.
        default:
            return "axis-pq";
    }
}

// Picks the items of one shape, each with its layer, in the order they are drawn. The pointers
// lead into the drawing, so it must outlive the result and its items must not change meanwhile.
template <typename Shape>
std::vector<std::pair<DrawingLayer, const Shape*>> ShapesOf(const PresentationDrawing& drawing) {
    std::vector<std::pair<DrawingLayer, const Shape*>> shapes;
    for (const DrawingItem& item : drawing.items)
        if (const Shape* shape = std::get_if<Shape>(&item.shape)) shapes.emplace_back(item.layer, shape);
    return shapes;
}

}  // namespace

// Draws one case of the table and checks it against expectations worked out separately from
// OutlineScene, so the numbers of strokes follow the scene and aren't written down here. The
// checks go from the background through lines, arrowheads and discs to the labels, the legend and
// the matrix panel.
TEST_P(DrawingTable, HoldsTheOutlineItsLabelsAndItsLegend) {
    const DrawingCase& c = GetParam();
    const Drawn drawn = SceneOf(c.scene);
    PresentationLook look{c.style};
    look.trace = c.trace;
    look.cornerLabels = c.cornerLabels;
    look.turnedBox = c.turnedBox;
    const CheckShown check{90, AxisMethod::Classic};
    const DeviceRect area{0, 0, c.width, c.height};
    const FixedMeasure measure;
    // The check is passed in every case, even when the look has no turned box, so the line counts
    // also prove that the look alone decides whether that box is drawn.
    const PresentationDrawing drawing =
        DrawScene(area, *drawn.view, drawn.turn, look, measure, drawn.caption ? &*drawn.caption : nullptr, &check);

    // The background first, the whole area in the picture's background.
    ASSERT_FALSE(drawing.items.empty());
    EXPECT_EQ(drawing.items.front().layer, DrawingLayer::Background);
    const auto* background = std::get_if<FilledRect>(&drawing.items.front().shape);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->rect.width, c.width);
    EXPECT_EQ(background->colour, (DrawingColour{kBackground.red, kBackground.green, kBackground.blue}));

    // A line for each stroke of the outline in its layer (every stroke of
    // these scenes lies whole around the area), the trace only when asked.
    const bool presentation = c.style == OutlineStyle::Presentation;
    std::map<std::string, size_t> expectedLines;
    size_t arrows = 0;
    // In the Presentation style a scene without a turn draws no lines at all, so the expected map
    // stays empty. The Plain style draws its outline with or without a turn.
    if (!presentation || drawn.turn) {
        const SceneOutline outline =
            OutlineScene(*drawn.view, drawn.turn, c.style,
                         c.turnedBox ? std::optional(CheckTurnOf(check.degrees, check.method)) : std::nullopt);
        for (const OutlineStroke& stroke : outline.strokes) {
            // Leaving out the trace is a choice of the Presentation look; in the Plain style its
            // strokes are counted whatever the flag says.
            if (stroke.kind == StrokeKind::TraceBox && !c.trace && presentation) continue;
            ++expectedLines[GroupOf(stroke.kind)];
            // Adds one for each stroke that ends in an arrowhead, drawn as a filled polygon.
            // NegativeAxis isn't among them, so an axis has its head at the positive end only.
            arrows += presentation && (stroke.kind == StrokeKind::Axis || stroke.kind == StrokeKind::TurnArrow ||
                                       stroke.kind == StrokeKind::TurnedArrow);
        }
    }
    std::map<std::string, size_t> lines;
    for (const auto& [layer, line] : ShapesOf<DrawnLine>(drawing)) ++lines[LayerId(layer)];
    // Comparing whole maps catches a surplus layer as well as a missing one, since a layer without
    // lines has no entry on either side.
    EXPECT_EQ(lines, expectedLines);
    EXPECT_EQ(ShapesOf<FilledPolygon>(drawing).size(), arrows);
    EXPECT_EQ(ShapesOf<FilledDisc>(drawing).size(), presentation && drawn.turn ? 2u : 0u);
    for (const DrawingItem& item : drawing.items)
        EXPECT_EQ(item.antialiased, presentation && drawn.turn && item.layer != DrawingLayer::Background);

    // The labels stand in the area, clear of each other and of the legend.
    std::vector<DeviceRect> inks;
    std::optional<DeviceRect> legendGround;
    for (const auto& [layer, text] : ShapesOf<PlacedText>(drawing)) {
        // The alignment matters: the legend is the text that hangs from the bottom left, and
        // another text with a ground, such as the matrix panel, must not be taken for it.
        if (layer == DrawingLayer::Legend && text->ground && text->align == PlacedText::Align::BottomLeft)
            legendGround = text->ground->rect;
        if (layer != DrawingLayer::Labels) continue;
        const TextSize ink = measure.Ink(text->utf8, text->font);
        // A label's box is larger than its letters. Moving each edge in by one ink size leaves the
        // ink itself: a box of 30 by 21 around ink of 10 by 7 shrinks to 10 by 7. Comparing the
        // boxes would report overlaps where no letters touch.
        inks.push_back(text->box.Adjusted(ink.width, ink.height, -ink.width, -ink.height));
    }
    // Labels that find no free place must not be dropped, so the count has to be exact even in the
    // crowded case.
    EXPECT_EQ(inks.size(), c.labels);
    for (size_t i = 0; i < inks.size(); ++i) {
        EXPECT_TRUE(area.Contains(inks[i])) << i;
        if (legendGround) {
            EXPECT_FALSE(inks[i].Intersects(*legendGround)) << i;
        }
        // Compares each pair once. Only this check is given up when the case is crowded; staying
        // inside the area and off the legend still holds.
        for (size_t j = 0; j < i && !c.crowded; ++j) EXPECT_FALSE(inks[i].Intersects(inks[j])) << i << " " << j;
    }

    // The legend says what is on show, with the turned box's line when the
    // look has it; the matrix panel stands in the top right corner.
    if (!presentation) {
        EXPECT_EQ(drawing.legend, "");
        EXPECT_FALSE(legendGround);
        // The Plain style has no legend and no panel, so the checks below, which read the
        // drawing's letters, don't apply to it.
        return;
    }
    // A caption's legend takes the place of the turn's own text. The turned box's line is added
    // below it, and only when there is a turn to show.
    std::string legend = drawn.caption ? drawn.caption->legend : TurnLegend(drawn.turn);
    if (c.turnedBox && drawn.turn) legend += "\n" + CheckTurnLegend(check.degrees, true);
    EXPECT_EQ(drawing.legend, legend);
    ASSERT_TRUE(legendGround);
    // The legend's ground keeps half a letter size from the bottom edge: with letters of 20 pixels
    // in an area 540 high it would end at 530.
    EXPECT_NEAR(legendGround->Bottom(), c.height - drawing.letters->pixelSize / 2.0, 1e-9);
    const auto texts = ShapesOf<PlacedText>(drawing);
    // The panel is known by its fixed-pitch letters, its text and a right edge half a letter size
    // in from the area's.
    const bool panel = std::any_of(texts.begin(), texts.end(), [&](const auto& text) {
        return text.second->font.face == TextFont::Face::FixedPitch && text.second->utf8 == drawn.caption->matrix &&
               std::abs(text.second->box.Right() - (c.width - drawing.letters->pixelSize / 2.0)) < 1e-9;
    });
    // Tests both ways: a panel has to be there for a caption with a matrix, and must be missing
    // otherwise.
    EXPECT_EQ(panel, drawn.caption && !drawn.caption->matrix.empty());
}

// The last argument turns each case's what into part of the test's name, so these have to be
// unique and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Scenes, DrawingTable,
    testing::Values(
        DrawingCase{"no_turn", Scene::None, 960, 540, OutlineStyle::Presentation, true, false, false, 0, false},
        DrawingCase{"fields", Scene::Fields, 960, 540, OutlineStyle::Presentation, true, false, false, 5, false},
        DrawingCase{"finished", Scene::Finished, 1920, 1080, OutlineStyle::Presentation, true, false, false, 5, false},
        DrawingCase{"finished_without_trace", Scene::Finished, 960, 540, OutlineStyle::Presentation, false, false,
                    false, 5, false},
        DrawingCase{"corners_and_the_turned_box", Scene::Finished, 1280, 720, OutlineStyle::Presentation, true, true,
                    true, 21, true},
        DrawingCase{"stage_3", Scene::Stage3, 960, 540, OutlineStyle::Presentation, true, false, false, 5, false},
        DrawingCase{"plain", Scene::Finished, 500, 500, OutlineStyle::Plain, true, false, false, 0, false},
        DrawingCase{"plain_without_turn", Scene::None, 640, 480, OutlineStyle::Plain, true, false, false, 0, false}),
    [](const testing::TestParamInfo<DrawingCase>& info) { return std::string(info.param.what); });

TEST(TurnLegend, SaysTheStepAndItsAngle) {
    TurnShown turn;
    // TurnLegend gives the step only while M is set; the later part of the test takes M away to
    // reach the other texts.
    turn.M = TMatrix4{};
    for (const int step : {0, 37, 100}) {
        turn.step = step;
        // 3.6 degrees a step, with one decimal.
        const int tenths = step * 36;
        EXPECT_EQ(TurnLegend(turn), "step " + std::to_string(step) + " of 100 \u00b7 " + std::to_string(tenths / 10) +
                                        "." + std::to_string(tenths % 10) + "\u00b0");
    }
    EXPECT_EQ(TurnLegend(std::nullopt), "No turn to show");
    turn.M.reset();
    EXPECT_EQ(TurnLegend(turn), "No turn: M cannot be composed for this axis");
    // M is still missing here, so this also shows that a fault in the static scene is named ahead
    // of a missing M.
    turn.staticSceneFault = "Floating point overflow";
    EXPECT_EQ(TurnLegend(turn), "No turn: Floating point overflow while drawing the axes, the box and PQ");
}

TEST(DrawingJson, CarriesEveryItemForAnotherLanguage) {
    // Stage 3 brings a caption with it, so the JSON is tested with a legend that differs from the
    // turn's own.
    const Drawn drawn = SceneOf(Scene::Stage3);
    const FixedMeasure measure;
    const PresentationDrawing drawing =
        DrawScene({0, 0, 960, 540}, *drawn.view, drawn.turn, PresentationLook{}, measure, &*drawn.caption);
    const nlohmann::json json = nlohmann::json::parse(DrawingJson(drawing));
    EXPECT_EQ(json["legend"], drawing.legend);
    EXPECT_EQ(json["letters"]["pixelSize"], drawing.letters->pixelSize);
    // Has to stop the test on a mismatch, because the loop below reads both lists by the same
    // index.
    ASSERT_EQ(json["items"].size(), drawing.items.size());
    // In the order of the alternatives in DrawingItem's shape, since the variant's index picks the
    // name. Reordering or adding alternatives there means changing this list too.
    const char* const kinds[] = {"line", "polygon", "disc", "rect", "text"};
    for (size_t i = 0; i < drawing.items.size(); ++i) {
        const DrawingItem& item = drawing.items[i];
        const nlohmann::json& shown = json["items"][i];
        EXPECT_EQ(shown["layer"], LayerId(item.layer));
        EXPECT_EQ(shown["antialiased"], item.antialiased);
        EXPECT_EQ(shown["kind"], kinds[item.shape.index()]);
        if (const auto* line = std::get_if<DrawnLine>(&item.shape)) {
            // Points are written flat as x, y, x, y, so a line of two points gives four numbers.
            ASSERT_EQ(shown["points"].size(), 2 * line->points.size());
            EXPECT_EQ(shown["points"][0], line->points[0].x);
            EXPECT_EQ(shown["points"][1], line->points[0].y);
            EXPECT_EQ(shown["width"], line->width);
            EXPECT_EQ(shown["dashes"].size(), line->dashes.size());
            // The fourth number is the opacity, and lines are expected fully opaque.
            EXPECT_EQ(shown["colour"], (nlohmann::json{line->colour.red, line->colour.green, line->colour.blue, 255}));
        } else if (const auto* text = std::get_if<PlacedText>(&item.shape)) {
            EXPECT_EQ(shown["text"], text->utf8);
            // Index 2 of the box is its width, after the two numbers of its position.
            EXPECT_EQ(shown["box"][2], text->box.width);
            EXPECT_EQ(shown["font"]["fixedPitch"], text->font.face == TextFont::Face::FixedPitch);
            // A text without a ground leaves the key out altogether, so a reader has to test for
            // the key and not for null.
            EXPECT_EQ(shown.contains("ground"), text->ground.has_value());
        }
    }
}
