// The same pictures and numbers on every processor: the render tests' scenes
// played without a window, their pictures and their matrices reduced to
// digests that the x87 build computed. A build with the software Extended
// (on another processor, or forced with ROTAXIS_SOFT_EXTENDED) must give the
// very same bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "picture_bytes.h"
#include "rotaxis/core.h"
#include "rotaxis/engine/command_line.h"
#include "rotaxis/engine/fault_explanation.h"
#include "rotaxis/engine/matrices_report.h"

using namespace rotaxis;

namespace {

// FNV-1a, 64 bits.
uint64_t Digest(const std::string& bytes) {
    uint64_t hash = 0xcbf29ce484222325u;
    for (const unsigned char byte : bytes) hash = (hash ^ byte) * 0x100000001b3u;
    return hash;
}

std::string Hex(uint64_t value) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

struct Scene {
    const char* name;
    std::vector<std::string> arguments;  // after "rotaxis --render picture.png"
    // What the x87 build gives: the computed top of the window, the
    // picture's bytes and the Matrices report's text in full precision.
    const char* y2;
    const char* picture;
    const char* matrices;
};

class ExactPictures : public testing::TestWithParam<Scene> {};

// As the program's --render plays them: the top of the window computed when
// a scale field was set, then one Start without waiting.
TEST_P(ExactPictures, AreTheX87s) {
    std::vector<std::string> arguments{"rotaxis", "--render", "picture.png"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const CommandLine line = ParseCommandLine(arguments);
    ASSERT_EQ(line.action, CommandLine::Action::Render) << line.error;
    FieldTexts texts = line.lesson.texts;
    SceneView view;
    view.SetPictureSize(kPictureSize, kPictureSize);
    if (line.scaleFieldSet) {
        texts[static_cast<size_t>(Field::Y2)] = ReadEqualScale(texts, view, kPictureSize, kPictureSize);
    }
    StartScene scene;
    scene.Kind = line.lesson.projection;
    scene.EyeDistance = line.lesson.eyeDistance;
    scene.Method = line.lesson.axisMethod;
    ArithmeticFaultIn([&] { PlayFieldsWithoutWaiting(texts, view, scene); });
    const std::vector<uint8_t> pixels = Snapshot(view.Image);
    const std::string matrices =
        MatricesText(MakeMatricesReport(texts, line.handAngleDegrees, line.lesson.axisMethod), kFullPrecision);

    EXPECT_EQ(texts[static_cast<size_t>(Field::Y2)], GetParam().y2);
    EXPECT_EQ(Hex(Digest(std::string(pixels.begin(), pixels.end()))), GetParam().picture);
    EXPECT_EQ(Hex(Digest(matrices)), GetParam().matrices);
}

INSTANTIATE_TEST_SUITE_P(
    RenderTests, ExactPictures,
    testing::Values(Scene{"initial", {}, "15", "47b08d7c818c4e18", "9047c95662d12cd4"},
                    Scene{"narrower",
                          {"--speed", "2", "--set", "EditX1=0", "--set", "EditAlfa=60", "--set", "EditQ1=1e1"},
                          "5.00",
                          "16815e53bb93e504",
                          "9047c95662d12cd4"},
                    Scene{"diagonal",
                          {"--set", "EditP1=-3", "--set", "EditP2=-4", "--set", "EditP3=-2", "--set", "EditQ1=4",
                           "--set", "EditQ2=9", "--set", "EditQ3=12"},
                          "15",
                          "58d2a152e55b0cbb",
                          "70bbb039ec97e46b"},
                    Scene{
                        "mirrored",
                        {"--set", "EditX1=25", "--set", "EditX2=-15", "--set", "EditBeta=-35", "--set", "EditAlfa=200"},
                        "-55.00",
                        "bf97f622be396535",
                        "9047c95662d12cd4"},
                    Scene{"faulting", {"--set", "EditQ1=1"}, "15", "340d4b0be15e0c1b", "75b094e4bf0f41fa"},
                    Scene{"central",
                          {"--projection", "central", "--eye-distance", "30"},
                          "15",
                          "8028fa293ad01bbb",
                          "9047c95662d12cd4"},
                    Scene{"spherical", {"--projection", "spherical"}, "15", "a64ea65136c79cca", "9047c95662d12cd4"}),
    [](const testing::TestParamInfo<Scene>& info) { return info.param.name; });

}  // namespace
