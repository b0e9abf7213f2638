#pragma once

#include <string>

#include "rotaxis/engine/session.h"

namespace rotaxis {

// How many cells a task's answer shows side by side: a matrix's four of a
// row, a vector's x, y and z, one number alone.
int CellColumns(AnswerKind kind);

// A practice as a Practice view shows it, for the page, as JSON:
//   {"scene": {"about": text, "points": ["P = (…)", …]},
//    "tasks": [{"id", "prompt", "answer": "vector" | "angle" | "matrix" | "choice",
//               "columns", "signed" (whether the answer may be negative),
//               "cells": [{"name" (what a screen reader calls it), "text" (as typed)}, …],
//               "result": null or {"answered", "correct", "mistake" (null for none), "line"}}, …],
//    "score": null or {"score", "of", "code", "line"},
//    "canReveal", "revealed"}
// with the results of the last Check, every text the program's own.
std::string PracticeStateJson(const PracticeState& state);

}  // namespace rotaxis
