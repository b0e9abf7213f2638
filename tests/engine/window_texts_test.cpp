// The windows' texts and the control panel's places, which the desktop and
// the page both build from.
#include "rotaxis/engine/window_texts.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "rotaxis/engine/fields.h"
#include "rotaxis/engine/text.h"

using namespace rotaxis;

namespace {

struct Box {
    std::string name;
    int left, top, width, height;
};

// The client area of the panel, below its title bar and within its frame.
constexpr int kClientWidth = 360, kClientHeight = 320;

}  // namespace

// The page finds every text by its key: one key each, all of them different,
// each with the text the desktop shows.
TEST(WindowTexts, EveryTextHasAKeyOfItsOwn) {
    const auto keyed = nlohmann::json::parse(WindowTextsJson());
    const int count = static_cast<int>(kLastWindowText) + 1;
    ASSERT_EQ(static_cast<int>(keyed.size()), count);
    std::set<std::string> texts;
    for (const auto& [key, text] : keyed.items()) {
        EXPECT_FALSE(text.get<std::string>().empty()) << key;
        EXPECT_TRUE(IsUtf8(text.get<std::string>())) << key;
        texts.insert(text.get<std::string>());
    }
    for (int i = 0; i < count; ++i) EXPECT_EQ(texts.count(TextOf(static_cast<WindowText>(i))), 1u) << i;
}

// Every label, button, the track bar and every edit field stand inside the
// panel, each at a place of its own.
TEST(WindowTexts, ThePanelsControlsStandApartWithinIt) {
    const auto panel = nlohmann::json::parse(ControlPanelJson());
    EXPECT_EQ(panel["title"], "Control panel");
    std::vector<Box> boxes;
    auto take = [&boxes](const nlohmann::json& control) {
        boxes.push_back({control["name"], control["left"], control["top"], control["width"], control["height"]});
    };
    for (const auto& label : panel["labels"]) take(label);
    take(panel["start"]);
    take(panel["exit"]);
    take(panel["speed"]);
    for (const EditField& field : kEditFields) boxes.push_back({field.name, field.left, field.top, field.width, kEditHeight});
    ASSERT_EQ(boxes.size(), std::size(kPanelLabels) + 3 + kFieldCount);
    std::set<std::string> names;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& box = boxes[i];
        EXPECT_TRUE(names.insert(box.name).second) << box.name;
        EXPECT_GE(box.left, 0) << box.name;
        EXPECT_GE(box.top, 0) << box.name;
        EXPECT_LE(box.left + box.width, kClientWidth) << box.name;
        EXPECT_LE(box.top + box.height, kClientHeight) << box.name;
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(box.left == boxes[j].left && box.top == boxes[j].top) << box.name << " and " << boxes[j].name;
    }
    EXPECT_EQ(panel["start"]["description"], TextOf(WindowText::StartDescription));
    EXPECT_EQ(panel["speed"]["first"], 1);
    EXPECT_EQ(panel["speed"]["last"], 10);
}
