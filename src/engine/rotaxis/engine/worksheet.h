#pragma once

#include <array>
#include <string>
#include <string_view>

#include "rotaxis/engine/handout.h"
#include "rotaxis/engine/lesson.h"
#include "rotaxis/engine/practice.h"
#include "rotaxis/engine/session.h"

namespace rotaxis {

// The practice on paper: a worksheet that a student fills in by hand, and
// its key for the teacher. The engine lays it out and writes the PDF, so
// that every edition saves the same bytes.
//
// The sheet: the lesson's description, P, Q, the corners, the check angle
// and a small picture of the scene, then every task in the practice's order
// with room to work and boxes for the answer (4 x 4 grids for matrices).
// The key: the same with the answers in the boxes, and the decomposition's
// stages as small pictures. Black on white, text of 10 points at least;
// pages break between tasks, never inside one.

// A sheet of paper in points, upright.
struct PaperPoints {
    double width = 0, height = 0;
};
PaperPoints WorksheetPaper(Paper paper);

// The worksheet of the practice `sheet` of `lesson`, as the bytes of a PDF.
std::string WorksheetPdf(const Lesson& lesson, const PracticeSheet& sheet, Paper paper, bool key);

// "Save worksheet…": the worksheet of the practice under way, on its
// student's own axis, or else of the session's lesson as it stands; none,
// with why, when the fields hold a number beyond the double range or the
// lesson keeps the answers of a key.
struct WorksheetMaking {
    std::string pdf;
    std::string problem;
};
WorksheetMaking SessionWorksheet(const Session& session, Paper paper, bool key);

// What a save dialog offers for it: the file types, each with its paper and
// whether it is the key, and the name it suggests.
struct WorksheetChoice {
    std::string_view label;
    Paper paper;
    bool key;
};
inline constexpr std::array<WorksheetChoice, 4> kWorksheetChoices{{
    {"PDF worksheets, A4", Paper::A4, false},
    {"PDF worksheets, Letter", Paper::Letter, false},
    {"PDF answer keys, A4", Paper::A4, true},
    {"PDF answer keys, Letter", Paper::Letter, true},
}};
inline constexpr const char* kWorksheetDialogTitle = "Save worksheet";
inline constexpr const char* kWorksheetFileName = "worksheet.pdf";
inline constexpr const char* kWorksheetKeyFileName = "worksheet-key.pdf";

}  // namespace rotaxis
