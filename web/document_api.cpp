// The C functions behind the page's documents: lessons opened from a file or
// a link and saved, the Matrices view's texts, and the frames of the turn
// for an animation, all of the page's one session (page_session.h); every rule,
// message and number comes from the engine here.
//
// Texts cross as UTF-8 with a terminating zero. A returned text stays valid
// until the next call of a function of this file that returns one.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rotaxis/core.h"
#include "rotaxis/engine/fault_explanation.h"
#include "rotaxis/engine/fields.h"
#include "rotaxis/engine/gif_frames.h"
#include "rotaxis/engine/lesson.h"
#include "rotaxis/engine/matrices_report.h"
#include "rotaxis/engine/number_format.h"
#include "rotaxis/engine/worksheet.h"
#include "page_session.h"

using namespace rotaxis;

namespace {

std::string message;  // why the last call refused or faulted
// The animation made last: its palette as the file's colour table, and
// its frames with their times.
std::vector<uint32_t> colourTable;
int transparentIndex = 0;
std::vector<GifFrame> frames;
std::vector<int> hundredths;
std::string textOut;

// As the desktop's Open lesson refuses a file, naming it.
std::string LessonRefusal(std::string_view fileName, const std::string& why) {
    const std::string source = fileName.empty() ? std::string("in this link") : std::string(fileName);
    return "Cannot open the lesson " + source + ": " + why;
}

const char* Out(std::string text) {
    textOut = std::move(text);
    return textOut.c_str();
}

// How the view writes its numbers: `decimals` below 0 for full precision.
Rounding RoundingOf(int decimals) { return decimals < 0 ? kFullPrecision : Rounding(decimals); }

}  // namespace

extern "C" {

// The most bytes a lesson may have; the page reads one more, which tells a
// file or link that is too large.
EMSCRIPTEN_KEEPALIVE int rx_doc_largest_lesson() { return static_cast<int>(kLargestLesson); }

EMSCRIPTEN_KEEPALIVE void rx_doc_set_speed(int speed) { ThePage().SetSpeed(speed); }
EMSCRIPTEN_KEEPALIVE int rx_doc_speed() { return ThePage().Speed(); }

// The Matrices view's "Check a turn by": a finite number, else the default.
EMSCRIPTEN_KEEPALIVE void rx_doc_set_check_angle(const char* text) { ThePage().SetCheckAngle(text); }
EMSCRIPTEN_KEEPALIVE const char* rx_doc_check_angle_text() { return Out(ShortestNumberText(ThePage().CheckAngle())); }

// Opens the lesson in `bytes`, read from the file `fileName`, or from the
// page's link where the name is empty: 0 when its fields, speed, settings
// and choices are the page's now, with Y2 computed as opening a lesson does; 1
// when it is refused, the fields unchanged; 2 when Y2 faulted and kept its
// text. rx_doc_message says why.
EMSCRIPTEN_KEEPALIVE int rx_doc_open_lesson(const char* bytes, int length, const char* fileName) {
    message.clear();
    const LessonReading reading = ReadLesson(std::string_view(bytes, static_cast<size_t>(length)));
    if (!reading.problem.empty()) {
        message = ErrorBoxText(LessonRefusal(fileName, reading.problem));
        return 1;
    }
    const FaultReport fault = ThePage().OpenLesson(reading.lesson);
    if (!fault.failed) return 0;
    message = ErrorBoxText(fault.message);
    return 2;
}

// Why a link is refused before its lesson could be read, by what the page
// found: "unknownMarker", "notEncoded", "notCompressed" or
// "noDecompression", the link's counterparts of a file that cannot be read.
EMSCRIPTEN_KEEPALIVE const char* rx_doc_link_refusal(const char* problem) {
    const std::string_view found = problem;
    std::string why;
    if (found == "unknownMarker") {
        why = "it says neither json: nor deflate: after #lesson=";
    } else if (found == "notEncoded") {
        why = "its text is not a URI-encoded lesson";
    } else if (found == "notCompressed") {
        why = "its data is not a compressed lesson";
    } else if (found == "noDecompression") {
        why = "this browser cannot decompress it; open the lesson in a newer browser";
    }
    return Out(ErrorBoxText(LessonRefusal("", why)));
}

// Why a file the user chose or dropped could not be read at all.
EMSCRIPTEN_KEEPALIVE const char* rx_doc_unreadable_file(const char* fileName) {
    return Out(ErrorBoxText(LessonRefusal(fileName, "the browser could not read the file")));
}

// Why the page could not make a link to the lesson.
EMSCRIPTEN_KEEPALIVE const char* rx_doc_link_not_made() {
    return "This browser cannot compress the lesson into a link; save the lesson as a file instead.";
}

// What the page says after a copy: done, or how the user copies the text
// that the page has selected.
EMSCRIPTEN_KEEPALIVE const char* rx_doc_copy_report(int copied) {
    return copied ? "Copied." : "The browser did not copy it; the text is selected: press Ctrl+C to copy it.";
}

EMSCRIPTEN_KEEPALIVE const char* rx_doc_message() { return message.c_str(); }

// "Save worksheet…": the choices of paper and key, by their labels, and the
// PDF of one (rx_doc_worksheet_size bytes), or null with rx_doc_message
// saying why there is none.
EMSCRIPTEN_KEEPALIVE int rx_doc_worksheet_choice_count() { return static_cast<int>(kWorksheetChoices.size()); }
EMSCRIPTEN_KEEPALIVE const char* rx_doc_worksheet_choice(int i) {
    return Out(std::string(kWorksheetChoices.at(static_cast<size_t>(i)).label));
}
EMSCRIPTEN_KEEPALIVE const char* rx_doc_worksheet_file_name(int i) {
    return kWorksheetChoices.at(static_cast<size_t>(i)).key ? kWorksheetKeyFileName : kWorksheetFileName;
}
EMSCRIPTEN_KEEPALIVE const char* rx_doc_worksheet_title() { return kWorksheetDialogTitle; }
EMSCRIPTEN_KEEPALIVE const char* rx_doc_worksheet(int i) {
    message.clear();
    const WorksheetChoice& choice = kWorksheetChoices.at(static_cast<size_t>(i));
    const WorksheetMaking made = SessionWorksheet(ThePage(), choice.paper, choice.key);
    if (!made.problem.empty()) {
        message = ErrorBoxText("Cannot save the worksheet: " + made.problem);
        return nullptr;
    }
    Out(made.pdf);
    return textOut.data();
}
EMSCRIPTEN_KEEPALIVE int rx_doc_worksheet_size() { return static_cast<int>(textOut.size()); }

// What "About this lesson" says of the lesson opened last.
EMSCRIPTEN_KEEPALIVE const char* rx_doc_about_lesson() { return Out(AboutLesson(ThePage().Description())); }
// The lesson's description as it stands, for "About this lesson…" to edit,
// and the text written there.
EMSCRIPTEN_KEEPALIVE const char* rx_doc_description() { return Out(ThePage().Description()); }
EMSCRIPTEN_KEEPALIVE void rx_doc_set_description(const char* text) { ThePage().SetDescription(text); }

// The lesson of the page as a lesson file holds it.
EMSCRIPTEN_KEEPALIVE const char* rx_doc_lesson_json() { return Out(LessonJson(ThePage().CurrentLesson())); }

// A link carries the lesson's text itself up to this many characters,
// URI-encoded; a longer one is compressed.
EMSCRIPTEN_KEEPALIVE int rx_doc_link_plain_limit() { return 2000; }

// The Matrices view of the page's fields: the text, with the latest fault
// and why it arose, and the LaTeX.
EMSCRIPTEN_KEEPALIVE const char* rx_doc_matrices_text(int decimals) {
    return Out(MatricesText(ThePage().Matrices(), RoundingOf(decimals), ThePage().LastFault()));
}
EMSCRIPTEN_KEEPALIVE const char* rx_doc_matrices_latex(int decimals) {
    return Out(MatricesLatex(ThePage().Matrices(), RoundingOf(decimals)));
}
EMSCRIPTEN_KEEPALIVE int rx_doc_readable_decimals() { return kReadableDecimals; }

// Plays the turn of the page's fields as the desktop's Save animation
// does, keeping its palette and frames for rx_doc_frame_*: 0 when there are
// frames, 1 when there are none, 2 when the Start faulted after the frames
// up to the fault; rx_doc_message says why.
EMSCRIPTEN_KEEPALIVE int rx_doc_record_animation() {
    message.clear();
    colourTable.clear();
    frames.clear();
    hundredths.clear();
    const Lesson current = ThePage().CurrentLesson();
    // Under strict input, what a Start refuses is not animated either.
    if (current.strictInput) {
        if (std::string refused = RefusedByStrictInput(current.texts); !refused.empty()) {
            message = ErrorBoxText(refused);
            return 1;
        }
    }
    const TurnGif played = PlayTurnAsGif(
        TextsAsRead(current.texts, ReadingOf(current)), current.projection, current.eyeDistance, current.speed,
        current.axisMethod,
        [](const GifPalette& palette) {
            colourTable = palette.Colours();
            colourTable.resize(static_cast<size_t>(palette.TableSize()));
            transparentIndex = palette.Transparent();
        },
        [](const GifFrame& frame, int time) {
            frames.push_back(frame);
            hundredths.push_back(time);
        });
    if (!played.problem.empty()) {
        message = ErrorBoxText("Cannot save the animation: " + played.problem);
        return 1;
    }
    if (!played.fault.failed) return 0;
    message = ErrorBoxText(played.fault.message);
    return 2;
}

EMSCRIPTEN_KEEPALIVE int rx_doc_picture_size() { return kPictureSize; }
EMSCRIPTEN_KEEPALIVE int rx_doc_colour_count() { return static_cast<int>(colourTable.size()); }
// The colour table as 0xRRGGBB, unused entries black.
EMSCRIPTEN_KEEPALIVE const uint32_t* rx_doc_colours() { return colourTable.data(); }
EMSCRIPTEN_KEEPALIVE int rx_doc_transparent_index() { return transparentIndex; }
EMSCRIPTEN_KEEPALIVE int rx_doc_frame_count() { return static_cast<int>(frames.size()); }
EMSCRIPTEN_KEEPALIVE int rx_doc_frame_x(int i) { return frames[static_cast<size_t>(i)].area.x; }
EMSCRIPTEN_KEEPALIVE int rx_doc_frame_y(int i) { return frames[static_cast<size_t>(i)].area.y; }
EMSCRIPTEN_KEEPALIVE int rx_doc_frame_width(int i) { return frames[static_cast<size_t>(i)].area.width; }
EMSCRIPTEN_KEEPALIVE int rx_doc_frame_height(int i) { return frames[static_cast<size_t>(i)].area.height; }
EMSCRIPTEN_KEEPALIVE int rx_doc_frame_transparent(int i) { return frames[static_cast<size_t>(i)].transparent; }
EMSCRIPTEN_KEEPALIVE int rx_doc_frame_hundredths(int i) { return hundredths[static_cast<size_t>(i)]; }
// The frame's pixels row by row as indices of the colour table.
EMSCRIPTEN_KEEPALIVE const uint8_t* rx_doc_frame_indices(int i) { return frames[static_cast<size_t>(i)].indices.data(); }

}  // extern "C"
