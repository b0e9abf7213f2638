// The C functions behind the page's Practice view, over the page's one
// session (page_session.h): opening and closing a practice, the answers as
// typed, Check and Reveal, and the practice as the view shows it, written by
// the engine as JSON. Every rule and text is the engine's.
//
// Texts cross as UTF-8 with a terminating zero. A returned text stays valid
// until the next call of a function of this file that returns one.

#include <emscripten/emscripten.h>

#include <string>

#include "rotaxis/engine/practice_view.h"
#include "page_session.h"

using namespace rotaxis;

namespace {

std::string textOut;

const char* Out(std::string text) {
    textOut = std::move(text);
    return textOut.c_str();
}

}  // namespace

extern "C" {

// Opens a practice of the page's scene, or of the variant the student's key
// picks (an empty key: the lesson's own), which then types its axis into
// the fields and its angle into the check angle. Returns why there can be
// none, or an empty text.
EMSCRIPTEN_KEEPALIVE const char* rx_practice_open(const char* studentKey) {
    return Out(ThePage().OpenPractice(studentKey));
}
EMSCRIPTEN_KEEPALIVE void rx_practice_close() { ThePage().ClosePractice(); }

// The practice as the view shows it (PracticeStateJson); "null" when none is open.
EMSCRIPTEN_KEEPALIVE const char* rx_practice_state() {
    const PracticeState* state = ThePage().Practice();
    return Out(state ? PracticeStateJson(*state) : std::string("null"));
}

// What the student typed into cell `cell` of the task `taskId`.
EMSCRIPTEN_KEEPALIVE void rx_practice_set_answer(const char* taskId, int cell, const char* text) {
    ThePage().SetAnswerText(taskId, cell, text);
}
EMSCRIPTEN_KEEPALIVE void rx_practice_check() { ThePage().CheckAnswers(); }
// Only where the lesson allows it: the answers go into the cells.
EMSCRIPTEN_KEEPALIVE void rx_practice_reveal() { ThePage().RevealAnswers(); }

}  // extern "C"
