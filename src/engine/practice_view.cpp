/*
 * Turns a practice state into one JSON string holding the scene, the tasks with their answer
 * cells, and the score. The sheet's task list drives the work: each task's id looks up both its
 * typed texts and its result. The state is only read, and nothing is kept between calls.
 */
#include "rotaxis/engine/practice_view.h"

#include <nlohmann/json.hpp>

namespace rotaxis {
namespace {

nlohmann::ordered_json ResultJson(const TaskResult& result) {
    // Mistake::None is written as JSON null, not as a name.
    return {{"answered", result.answered},
            {"correct", result.correct},
            {"mistake", result.mistake == Mistake::None ? nlohmann::ordered_json() : nlohmann::ordered_json(MistakeName(result.mistake))},
            {"line", ResultLine(result)}};
}

// Linear search by id. The pointer refers into `state.results`, so it is valid only while those
// results stay unchanged; null means no results yet or none for this id.
const TaskResult* ResultOf(const PracticeState& state, const std::string& id) {
    if (!state.results) return nullptr;
    for (const TaskResult& result : state.results->results)
        if (result.id == id) return &result;
    return nullptr;
}

}  // namespace

int CellColumns(AnswerKind kind) {
    switch (kind) {
        case AnswerKind::Matrix:
            return 4;
        case AnswerKind::Vector:
            return 3;
        case AnswerKind::Angle:
        case AnswerKind::Choice:
            break;
    }
    return 1;
}

std::string PracticeStateJson(const PracticeState& state) {
    const PracticeSheet& sheet = state.sheet;
    nlohmann::ordered_json tasks = nlohmann::ordered_json::array();
    for (const PracticeTask& task : sheet.tasks) {
        nlohmann::ordered_json cells = nlohmann::ordered_json::array();
        const auto typed = state.typed.find(task.id);
        for (int cell = 0; cell < CellCount(task.kind); ++cell) {
            // The typed list may be missing or shorter than the cell count: with two texts, cells
            // 0 and 1 show them and later cells get an empty string.
            const bool given = typed != state.typed.end() && static_cast<size_t>(cell) < typed->second.size();
            cells.push_back({{"name", CellName(task, cell)},
                             {"text", given ? typed->second[static_cast<size_t>(cell)] : std::string()}});
        }
        const TaskResult* result = ResultOf(state, task.id);
        tasks.push_back({{"id", task.id},
                         {"prompt", task.prompt},
                         {"answer", AnswerKindName(task.kind)},
                         {"columns", CellColumns(task.kind)},
                         // The number of a factor is the one answer that is never negative.
                         {"signed", task.kind != AnswerKind::Choice},
                         {"cells", cells},
                         {"result", result ? ResultJson(*result) : nlohmann::ordered_json()}});
    }
    // Stays JSON null until there are results.
    nlohmann::ordered_json score;
    if (state.results) {
        score = {{"score", state.results->score},
                 {"of", state.results->of},
                 {"code", state.results->code},
                 {"line", ScoreLine(*state.results)}};
    }
    const nlohmann::ordered_json json{
        {"scene", {{"about", PracticeSceneSentence(sheet.scene)}, {"points", PracticeScenePoints(sheet.scene)}}},
        {"tasks", tasks},
        {"score", score},
        {"canReveal", sheet.revealAllowed},
        {"canCheck", state.CanCheck()},
        {"revealed", state.revealed}};
    // An indent of -1 keeps the output on one line. Invalid UTF-8, which typed text could hold,
    // becomes U+FFFD; the default handler would throw.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace rotaxis
