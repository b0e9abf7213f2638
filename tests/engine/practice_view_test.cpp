// A practice as the page's Practice view reads it: the session's state as
// JSON, every text the one the desktop's window shows.
#include "rotaxis/engine/practice_view.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "rotaxis/engine/number_format.h"

using namespace rotaxis;
using nlohmann::json;

namespace {

// Practice() is dereferenced unchecked, so call this only after OpenPractice has returned an empty
// string. The result is a snapshot: later calls on the session don't reach it, and a test that
// goes on changing the session has to ask again.
json StateOf(const Session& session) { return json::parse(PracticeStateJson(*session.Practice())); }

// Returns a reference into the state passed in, so that state has to be a named variable that
// outlives the use; a temporary would leave the reference dangling. An id that isn't there throws,
// which fails the test instead of comparing against nothing.
const json& TaskIn(const json& state, const std::string& id) {
    for (const json& task : state["tasks"])
        if (task["id"] == id) return task;
    throw std::out_of_range(id);
}

TEST(PracticeView, TheTasksInTheSheetsOrderWithTheirCells) {
    Session session;
    ASSERT_EQ(session.OpenPractice(), "");
    const PracticeSheet& sheet = session.Practice()->sheet;
    const json state = StateOf(session);
    ASSERT_EQ(state["tasks"].size(), sheet.tasks.size());
    for (size_t i = 0; i < sheet.tasks.size(); ++i) EXPECT_EQ(state["tasks"][i]["id"], sheet.tasks[i].id);
    // Each: a task, its kind, its cells and how many stand side by side, the
    // name of its last cell.
    struct Shape {
        std::string id, kind;
        size_t cells;
        int columns;
        std::string lastName;
    };
    // The last cell's name pins down both the cell count and the naming: a vector's cells end in
    // an axis letter, a matrix's in its row and column counted from 1, and a single angle has the
    // bare id.
    const Shape shapes[] = {
        {"d", "vector", 3, 3, "d, z"},
        {"phi", "angle", 1, 1, "phi"},
        {"factor-4", "matrix", 16, 4, "factor-4, row 4, column 4"},
        {"M", "matrix", 16, 4, "M, row 4, column 4"},
        {"corner-D'", "vector", 3, 3, "corner-D', z"},
    };
    for (const Shape& shape : shapes) {
        const json& task = TaskIn(state, shape.id);
        EXPECT_EQ(task["answer"], shape.kind) << shape.id;
        EXPECT_EQ(task["cells"].size(), shape.cells) << shape.id;
        EXPECT_EQ(task["columns"], shape.columns) << shape.id;
        EXPECT_EQ(task["cells"].back()["name"], shape.lastName) << shape.id;
        EXPECT_EQ(task["cells"].back()["text"], "") << shape.id;
        EXPECT_EQ(task["signed"], true) << shape.id;
        EXPECT_TRUE(task["result"].is_null()) << shape.id;
    }
    // Index 10 is the eleventh task of the sheet, so this also fixes the place of M in the order.
    EXPECT_EQ(TaskIn(state, "M")["prompt"], sheet.tasks[10].prompt);
    // Before any CheckAnswers the score is null as a whole, just as each task's result is.
    EXPECT_TRUE(state["score"].is_null());
    EXPECT_EQ(state["canReveal"], true);
    EXPECT_EQ(state["revealed"], false);
    // The scene as the command line prints it above the tasks.
    const std::string printed = PracticeTasksText(sheet);
    EXPECT_TRUE(state["scene"]["about"].get<std::string>().starts_with("Practice on the lesson's scene"));
    ASSERT_EQ(state["scene"]["points"].size(), 10u);
    EXPECT_EQ(state["scene"]["points"][0], "P = (1, 1, -15)");
    for (const json& point : state["scene"]["points"])
        EXPECT_NE(printed.find(point.get<std::string>()), std::string::npos) << point;
}

TEST(PracticeView, WhatIsTypedAndTheResultsOfACheck) {
    Session session;
    ASSERT_EQ(session.OpenPractice(), "");
    const PracticeSheet& sheet = session.Practice()->sheet;
    const std::vector<double>& d = sheet.tasks[0].answer;
    // The typed text is made from the sheet's own answer, so d is right whatever numbers the scene
    // gives.
    for (int i = 0; i < 3; ++i) session.SetAnswerText("d", i, ShortestNumberText(d[static_cast<size_t>(i)]));
    // The right size with the opposite sign, which has to be told apart from a plain wrong answer.
    // It needs a phi other than zero, since zero negated is still zero.
    session.SetAnswerText("phi", 0, ShortestNumberText(-sheet.tasks[1].answer[0]));
    const PracticeResults& results = session.CheckAnswers();
    const json state = StateOf(session);
    EXPECT_EQ(TaskIn(state, "d")["cells"][2]["text"], ShortestNumberText(d[2]));
    // Each: a task, answered, right, its mistake, the beginning of its line.
    struct Outcome {
        std::string id;
        bool answered, correct;
        // Held as JSON so that one column can expect either null, for no mistake named, or the
        // mistake's name as a string.
        json mistake;
        std::string line;
    };
    const Outcome outcomes[] = {
        {"d", true, true, nullptr, "Right."},
        {"phi", true, false, "sign", "Wrong (sign): "},
        {"theta", false, false, nullptr, "No answer."},
    };
    for (const Outcome& outcome : outcomes) {
        const json& result = TaskIn(state, outcome.id)["result"];
        EXPECT_EQ(result["answered"], outcome.answered) << outcome.id;
        EXPECT_EQ(result["correct"], outcome.correct) << outcome.id;
        EXPECT_EQ(result["mistake"], outcome.mistake) << outcome.id;
        EXPECT_TRUE(result["line"].get<std::string>().starts_with(outcome.line)) << outcome.id;
    }
    EXPECT_EQ(state["score"]["score"], 1);
    // Tasks left empty still count in the total: only d and phi were answered here, yet the score
    // is out of 19.
    EXPECT_EQ(state["score"]["of"], 19);
    EXPECT_EQ(state["score"]["code"], results.code);
    EXPECT_EQ(state["score"]["line"], "Score: 1 of 19. Code for your teacher: " + results.code);
    // Only d, the first of every task, was right.
    EXPECT_EQ(DecodeResultCode(state["score"]["code"].get<std::string>()).code.right, 1u);

    session.RevealAnswers();
    // Read afresh, because the earlier state was parsed before the answers were revealed.
    const json revealed = StateOf(session);
    EXPECT_EQ(revealed["revealed"], true);
    EXPECT_EQ(revealed["canCheck"], false);
    // Nothing was typed for factor-1, so this text can only come from the reveal. Index 15 is the
    // last of sixteen cells, and the number comes with six decimals, not in the shortest form used
    // for typing above.
    EXPECT_EQ(TaskIn(revealed, "factor-1")["cells"][15]["text"], "1.000000");
}

TEST(PracticeView, AnAxisThatFailsAsksForTheFactorsNumber) {
    Session session;
    session.SetField(Field::Q1, "1");  // Q.x = P.x: dy/dx divides by zero
    ASSERT_EQ(session.OpenPractice(), "");
    const json state = StateOf(session);
    const json& fails = TaskIn(state, "fails");
    // When the axis fails, the task is a choice: one cell named by the bare id, with no sign to
    // enter.
    EXPECT_EQ(fails["answer"], "choice");
    EXPECT_EQ(fails["columns"], 1);
    EXPECT_EQ(fails["signed"], false);
    EXPECT_EQ(fails["cells"][0]["name"], "fails");
}

TEST(PracticeView, ALessonThatKeepsItsAnswersOffersNoReveal) {
    Session session;
    Lesson lesson;
    // The list of ids cuts the sheet down to two tasks, and the false is what turns canReveal off.
    // The lesson has to be opened before the practice for its settings to count.
    lesson.practice = PracticeSettings{{"phi", "theta"}, false};
    session.OpenLesson(lesson);
    ASSERT_EQ(session.OpenPractice(), "");
    const json state = StateOf(session);
    EXPECT_EQ(state["canReveal"], false);
    EXPECT_EQ(state["tasks"].size(), 2u);
}

}  // namespace
