/*
 * Writes a practice sheet as a PDF, either with empty answer boxes or, as the key, with the
 * answers and pictures of the decomposition's stages. A request first settles which sheet to use,
 * then the pages are laid out from top to bottom through one writer that owns the document and the
 * current height. Heights are measured from the bottom edge, so moving down subtracts. Blocks ask
 * for room before they draw, because drawing itself does not start a new page.
 */
#include "rotaxis/engine/worksheet.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "rotaxis/animation.h"
#include "rotaxis/engine/decomposition_show.h"
#include "rotaxis/engine/fault_explanation.h"
#include "rotaxis/engine/fields.h"
#include "rotaxis/engine/number_format.h"
#include "rotaxis/engine/pdf_document.h"
#include "rotaxis/start_scene.h"

namespace rotaxis {

namespace {

// Measures in points.
constexpr double kMargin = 48;
constexpr double kTextSize = 10;
// Equals kTextSize times the 1.3 that SheetWriter::Line moves down, so heights reckoned in lines
// agree with what Line uses up.
constexpr double kLineHeight = 13;
constexpr double kTitleSize = 16;
constexpr double kHeadingSize = 12;
constexpr double kGapAfterTask = 14;
// Room to work out a task by hand, above its answer boxes; the key has the
// answers instead.
constexpr double kWorkRoomMatrix = 60;
constexpr double kWorkRoomOther = 36;
constexpr double kCellWidth = 84;
constexpr double kCellHeight = 20;
constexpr double kCellPadding = 5;
constexpr double kLabelWidth = 16;  // "x" before a coordinate's box
constexpr double kScenePicture = 190;
constexpr size_t kStageColumns = 4;
constexpr double kFooterRise = 24;  // the page number's baseline above the bottom edge
// Pictures are drawn at about 130 pixels an inch as printed.
constexpr double kPixelsPerPoint = 1.8;

std::string PointText(const TPoint3D& p) {
    return "(" + ShortestNumberText(p.x) + ", " + ShortestNumberText(p.y) + ", " + ShortestNumberText(p.z) + ")";
}

// The text broken between words into lines no wider than `width`; a longer
// word stands alone.
std::vector<std::string> Wrapped(std::string_view text, PdfFont font, double size, double width) {
    std::vector<std::string> lines;
    std::string line;
    size_t begin = 0;
    // The equal case allows a last pass with an empty word when the text ends in a space.
    // Otherwise end is the text's size, begin becomes one more, and the loop stops.
    while (begin <= text.size()) {
        const size_t end = std::min(text.find(' ', begin), text.size());
        const std::string_view word = text.substr(begin, end - begin);
        const std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
        // An empty line takes its word unmeasured, so a word that is too long cannot push out an
        // empty line first.
        if (!line.empty() && PdfTextWidth(longer, font, size) > width) {
            lines.push_back(line);
            line = std::string(word);
        } else {
            line = longer;
        }
        begin = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// A square picture as red, green, blue, row by row from the top.
struct RgbPicture {
    // The side is in pixels, and rgb holds three bytes for each of side × side pixels.
    int side = 0;
    std::vector<uint8_t> rgb;
};

// Only the width is passed on as the side, so the picture has to be square, as both callers make
// it.
RgbPicture RgbOf(const Picture& picture) {
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(picture.Width()) * static_cast<size_t>(picture.Height()) * 3);
    for (int32_t r = 0; r < picture.Height(); ++r) {
        const uint8_t* from = picture.Row(r);
        // The picture's rows hold blue first, so the three bytes are taken in reverse.
        for (int32_t c = 0; c < picture.Width(); ++c, from += 3) rgb.insert(rgb.end(), {from[2], from[1], from[0]});
    }
    return {picture.Width(), std::move(rgb)};
}

// The lesson's texts with the practice's axis in them, read as the lesson
// reads them.
FieldTexts SceneTexts(const Lesson& lesson, const PracticeScene& scene) {
    FieldTexts texts = TextsAsRead(lesson.texts, ReadingOf(lesson));
    const std::pair<Field, double> axis[] = {{Field::P1, scene.P.x}, {Field::P2, scene.P.y}, {Field::P3, scene.P.z},
                                             {Field::Q1, scene.Q.x}, {Field::Q2, scene.Q.y}, {Field::Q3, scene.Q.z}};
    // Written after the lesson's texts were read, so these six replace the lesson's own axis while
    // its other fields stay.
    for (const auto& [field, value] : axis) texts[static_cast<size_t>(field)] = ShortestNumberText(value);
    return texts;
}

// The finished picture of a Start of the scene, as far as it got.
RgbPicture ScenePicture(const Lesson& lesson, const FieldTexts& texts, AxisMethod method, int side) {
    SceneView view;
    view.SetPictureSize(side, side);
    StartScene scene;
    scene.Kind = lesson.projection;
    scene.EyeDistance = lesson.eyeDistance;
    scene.Method = method;
    ArithmeticFaultIn([&] { PlayFieldsWithoutWaiting(texts, view, scene); });
    return RgbOf(view.Image);
}

// The stages of the decomposition, the scene after each factor that can be
// formed, each seen as the lesson sees the scene and framed alike, so that
// one stage can be laid beside the next.
std::vector<RgbPicture> StagePictures(const Lesson& lesson, const FieldTexts& texts, const PracticeScene& practice,
                                     int side) {
    std::vector<RgbPicture> pictures;
    const DecompositionShow show = MakeDecompositionShow(texts, practice.angleDegrees, practice.method);
    // With fields that can't be read there are no pictures, and WorksheetPdf then leaves out the
    // heading too.
    if (!show.unreadable.empty()) return pictures;
    // Pictures are added one by one, so an arithmetic fault part way leaves the stages finished
    // before it.
    ArithmeticFaultIn([&] {
        SceneView view;
        view.SetPictureSize(side, side);
        StartScene scene;
        scene.Kind = lesson.projection;
        scene.EyeDistance = lesson.eyeDistance;
        ReadSetting(texts, view, scene);
        SetUpView(view, scene);
        // Starting all four at 0 keeps the origin inside the frame wherever the points lie.
        double left = 0, right = 0, bottom = 0, top = 0;  // the origin
        for (const TPoint3D& point : DrawStage(show, {show.by.formed, 0}).framed) {
            const PlanePoint p = view.Camera.Project(point);
            left = std::min(left, p.u);
            right = std::max(right, p.u);
            bottom = std::min(bottom, p.v);
            top = std::max(top, p.v);
        }
        constexpr double kFrameMargin = 1.15;
        // The larger extent decides, which keeps the frame square and the scale equal both ways: 4
        // wide and 2 high gives 4 × 1.15 / 2 = 2.3 on each side of the centre. The 1e-6 keeps the
        // frame from shrinking to nothing when all points coincide.
        const double half = std::max({right - left, top - bottom, 1e-6}) * kFrameMargin / 2;
        const double u = (left + right) / 2, v = (bottom + top) / 2;
        // Set once before the loop, so the same point falls on the same pixel in every stage.
        view.Mapping.Fit({u - half, u + half, v - half, v + half}, side, side);
        // Stage 0 is the scene before any factor, so there is one picture more than there are
        // factors formed.
        for (int stage = 0; stage <= show.by.formed; ++stage) {
            const TurnShown turn = StageScene(show, {stage, 0});
            // The view is used again for each stage, so the previous drawing has to be covered
            // first.
            view.FillPicture(255, 255, 255);
            DrawAxes(view);
            view.DrawBox(turn.startBox, kBoxColour.red, kBoxColour.green, kBoxColour.blue);
            view.DrawSegment(turn.P, turn.Q, kAxisPQColour.red, kAxisPQColour.green, kAxisPQColour.blue);
            pictures.push_back(RgbOf(view.Image));
        }
    });
    return pictures;
}

// The sheet as it is written, from the top of the first page down.
class SheetWriter {
public:
    // Opens the first page at once, so there is a page to write on before anything asks for room.
    explicit SheetWriter(PaperPoints paper) : paper_(paper) { NewPage(); }

    double Width() const { return paper_.width - 2 * kMargin; }
    double Top() const { return top_; }
    // Room for a block `height` high: on this page if it fits, else on the next.
    void Room(double height) {
        // An A4 page starts at 842 - 48 = 794 and is full at 48 + 24 = 72, which leaves 722
        // points. The second condition holds back the break on a page still untouched: a block
        // taller than that would otherwise leave an empty page behind and fit no better.
        if (top_ - height < kMargin + kFooterRise && top_ < paper_.height - kMargin) NewPage();
    }
    // Moves down without looking at the page's end; the caller has to ask for Room beforehand.
    void Skip(double height) { top_ -= height; }

    // Moves down first, then sets the baseline a quarter of the size above the new top. At size 10
    // the line takes 13 points and its baseline lies 2.5 above its lower edge.
    void Line(const std::string& text, PdfFont font, double size, double indent = 0) {
        top_ -= size * 1.3;
        pdf_.Text(kMargin + indent, top_ + size * 0.25, text, font, size);
    }
    // Paragraphs wrapped to the width, kept on one page each.
    void Paragraph(std::string_view text, PdfFont font, double size, double indent = 0) {
        const std::vector<std::string> lines = Wrapped(text, font, size, Width() - indent);
        // Uses the same 1.3 as Line, or the room asked for would differ from the room used.
        Room(static_cast<double>(lines.size()) * size * 1.3);
        for (const std::string& line : lines) Line(line, font, size, indent);
    }

    // For drawing at places the caller works out. Nothing drawn this way moves top_, so the caller
    // follows it with Skip.
    PdfDocument& Pdf() { return pdf_; }
    double Left() const { return kMargin; }

    // "Page 1 of 3" at the foot of every page.
    std::string Finished() {
        // The total is known only once all content is written, so this comes last; OnPage then
        // goes back to each page in turn.
        const size_t count = pdf_.PageCount();
        for (size_t page = 0; page < count; ++page) {
            pdf_.OnPage(page);
            const std::string text = "Page " + std::to_string(page + 1) + " of " + std::to_string(count);
            pdf_.Text(paper_.width - kMargin - PdfTextWidth(text, PdfFont::Helvetica, kTextSize), kFooterRise, text,
                      PdfFont::Helvetica, kTextSize);
        }
        return pdf_.Bytes();
    }

private:
    void NewPage() {
        pdf_.AddPage(paper_.width, paper_.height);
        // Room compares with this same expression to tell an untouched page, so the two have to
        // change together.
        top_ = paper_.height - kMargin;
    }

    PaperPoints paper_;
    PdfDocument pdf_;
    double top_ = 0;
};

// A box for an answer, from its top left corner, with the answer in it
// (right-aligned, as numbers line up) or empty.
void AnswerBox(PdfDocument& pdf, double left, double top, double width, const std::string& answer) {
    // The frame is given by its lower left corner, hence the height taken off the top.
    pdf.Frame(left, top - kCellHeight, width, kCellHeight, 0.8);
    if (answer.empty()) return;
    pdf.Text(left + width - kCellPadding - PdfTextWidth(answer, PdfFont::Helvetica, kTextSize),
             top - kCellHeight + 6.5, answer, PdfFont::Helvetica, kTextSize);
}

// Both the room WriteTask asks for and the distance WriteAnswer moves down come from here, so they
// can't drift apart.
double AnswerHeight(AnswerKind kind) { return kind == AnswerKind::Matrix ? 4 * kCellHeight : kCellHeight; }

void WriteAnswer(SheetWriter& out, const PracticeTask& task, bool key) {
    PdfDocument& pdf = out.Pdf();
    // The blank sheet gets one empty string for each number of the answer, so both versions run
    // through the same layout. A matrix needs 16 cells and a vector 3; at() throws if the task has
    // fewer.
    const std::vector<std::string> cells = key ? AnswerCells(task) : std::vector<std::string>(task.answer.size());
    const double left = out.Left() + kLabelWidth;
    switch (task.kind) {
        case AnswerKind::Matrix:
            // Cells run row by row: cell 6 lands in column 6 % 4 = 2 of row 6 / 4 = 1, both
            // counted from 0.
            for (size_t cell = 0; cell < 16; ++cell)
                AnswerBox(pdf, left + static_cast<double>(cell % 4) * kCellWidth,
                          out.Top() - static_cast<double>(cell / 4) * kCellHeight, kCellWidth, cells.at(cell));
            break;
        case AnswerKind::Vector:
            for (size_t cell = 0; cell < 3; ++cell) {
                // The step of 84 + 2 × 16 = 116 leaves space for the letter before the next box:
                // boxes start at 64, 180 and 296.
                const double x = left + static_cast<double>(cell) * (kCellWidth + 2 * kLabelWidth);
                pdf.Text(x - kLabelWidth + 2, out.Top() - kCellHeight + 6.5, std::string(1, "xyz"[cell]),
                         PdfFont::Helvetica, kTextSize);
                AnswerBox(pdf, x, out.Top(), kCellWidth, cells.at(cell));
            }
            break;
        case AnswerKind::Angle:
            AnswerBox(pdf, left, out.Top(), kCellWidth, cells.at(0));
            pdf.Text(left + kCellWidth + 3, out.Top() - kCellHeight + 6.5, "\u00b0", PdfFont::Helvetica, kTextSize);
            break;
        case AnswerKind::Choice:
            AnswerBox(pdf, left, out.Top(), kCellHeight * 2, cells.at(0));
            break;
    }
    // Only now, since the boxes above are all placed from the same Top.
    out.Skip(AnswerHeight(task.kind));
}

void WriteTask(SheetWriter& out, size_t number, const PracticeTask& task, bool key) {
    const std::string head = std::to_string(number) + ". ";
    // Wide enough for two digits, so prompts line up whether the number is 9 or 10.
    const double indent = PdfTextWidth("00. ", PdfFont::HelveticaBold, kTextSize);
    const std::vector<std::string> lines = Wrapped(task.prompt, PdfFont::Helvetica, kTextSize, out.Width() - indent);
    const double work = key ? 6 : task.kind == AnswerKind::Matrix ? kWorkRoomMatrix : kWorkRoomOther;
    // Asks for the whole task at once, so a prompt is not parted from its boxes. A blank matrix
    // task with a two-line prompt needs 26 + 60 + 80 + 14 = 180 points, and 126 in the key.
    out.Room(static_cast<double>(lines.size()) * kLineHeight + work + AnswerHeight(task.kind) + kGapAfterTask);
    for (size_t i = 0; i < lines.size(); ++i) {
        out.Skip(kLineHeight);
        if (i == 0) out.Pdf().Text(out.Left(), out.Top() + 2.5, head, PdfFont::HelveticaBold, kTextSize);
        out.Pdf().Text(out.Left() + indent, out.Top() + 2.5, lines[i], PdfFont::Helvetica, kTextSize);
    }
    out.Skip(work);
    WriteAnswer(out, task, key);
    out.Skip(kGapAfterTask);
}

// Takes the picture by value so that its bytes can be moved into the document. The frame comes
// second and so lies over the picture's edge.
void WritePicture(PdfDocument& pdf, RgbPicture picture, double left, double top, double side) {
    pdf.Picture(left, top - side, side, side, picture.side, picture.side, std::move(picture.rgb));
    pdf.Frame(left, top - side, side, side, 0.5, 0.5);
}

}  // namespace

PaperPoints WorksheetPaper(Paper paper) {
    // In points, 72 to the inch: Letter is 8.5 × 72 = 612 by 11 × 72 = 792.
    return paper == Paper::A4 ? PaperPoints{595, 842} : PaperPoints{612, 792};
}

std::string WorksheetPdf(const Lesson& lesson, const PracticeSheet& sheet, Paper paper, bool key) {
    SheetWriter out(WorksheetPaper(paper));
    const PracticeScene& scene = sheet.scene;
    out.Paragraph(key ? "Rotation about an axis: answer key" : "Rotation about an axis: worksheet",
                  PdfFont::HelveticaBold, kTitleSize);
    out.Skip(6);
    if (!key) {
        out.Line("Name:", PdfFont::Helvetica, kTextSize);
        out.Pdf().Line(out.Left() + 34, out.Top() + 1, out.Left() + 250, out.Top() + 1, 0.6);
        out.Skip(8);
    }
    std::string_view description = lesson.description;
    // Each line of the description becomes a paragraph of its own; lines that are blank once
    // trimmed are dropped.
    while (!description.empty()) {
        const size_t end = std::min(description.find('\n'), description.size());
        if (const std::string_view line = Trimmed(description.substr(0, end)); !line.empty())
            out.Paragraph(line, PdfFont::Helvetica, kTextSize);
        // Steps over the line break too, but no further than the end when the last line has none.
        description.remove_prefix(std::min(end + 1, description.size()));
    }
    out.Skip(8);

    // The scene: its numbers on the left, its picture on the right.
    std::vector<std::string> facts{
        scene.variant ? "On " + VariantName(scene) : std::string("The lesson's axis"),
        "P = " + PointText(scene.P) + ",  Q = " + PointText(scene.Q),
        "Check angle: " + ShortestNumberText(scene.angleDegrees) + "\u00b0",
        std::string("\u03c6 and \u03b8 found ") +
            (scene.method == AxisMethod::Classic ? "with the arctangents" : "with atan2"),
        "The corners of the box:"};
    for (size_t i = 0; i < 8; ++i) facts.push_back("    " + std::string(kCornerLabels[i]) + " = " + PointText(scene.box[i]));
    const FieldTexts texts = SceneTexts(lesson, scene);
    const double factsHeight = static_cast<double>(facts.size()) * kLineHeight;
    // The two columns share a page, so the taller one counts: 13 facts take 169 points, the
    // picture 190.
    out.Room(std::max(factsHeight, kScenePicture));
    // Kept because writing the facts moves the top down, while the picture starts level with the
    // first of them.
    const double sceneTop = out.Top();
    for (const std::string& fact : facts) out.Line(fact, PdfFont::Helvetica, kTextSize);
    // 190 points at 1.8 make a picture of 342 pixels a side.
    const auto side = static_cast<int>(kScenePicture * kPixelsPerPoint);
    WritePicture(out.Pdf(), ScenePicture(lesson, texts, scene.method, side), out.Left() + out.Width() - kScenePicture,
                 sceneTop, kScenePicture);
    // The facts have already used up their height, so only the rest of the picture's is skipped,
    // here 21, and then the gap.
    out.Skip(std::max(0.0, kScenePicture - factsHeight) + 16);

    // Keeps the heading on the page with the sentence below it.
    out.Room(kHeadingSize * 1.3 + 60);
    out.Line("Tasks", PdfFont::HelveticaBold, kHeadingSize);
    out.Paragraph("Points are rows: p\u2032 = p M. Give numbers to three decimals at least.", PdfFont::Helvetica,
                  kTextSize);
    out.Skip(8);
    for (size_t i = 0; i < sheet.tasks.size(); ++i) WriteTask(out, i + 1, sheet.tasks[i], key);

    if (key) {
        const double gap = 10;
        const auto columns = static_cast<double>(kStageColumns);
        // On A4 the width is 595 - 96 = 499, so four pictures with three gaps of 10 are 117.25
        // points wide each.
        const double stageSide = (out.Width() - (columns - 1) * gap) / columns;
        std::vector<RgbPicture> stages =
            StagePictures(lesson, texts, scene, static_cast<int>(stageSide * kPixelsPerPoint));
        if (!stages.empty()) {
            out.Room(kHeadingSize * 1.3 + stageSide + 2 * kLineHeight);
            out.Line("The decomposition, stage by stage", PdfFont::HelveticaBold, kHeadingSize);
            out.Skip(6);
        }
        for (size_t stage = 0; stage < stages.size(); ++stage) {
            const size_t column = stage % kStageColumns;
            // Asked only at the start of a row, so pictures side by side stay on one page.
            if (column == 0) out.Room(stageSide + 2 * kLineHeight);
            const double left = out.Left() + static_cast<double>(column) * (stageSide + gap);
            WritePicture(out.Pdf(), std::move(stages[stage]), left, out.Top(), stageSide);
            // Stages are one ahead of the factors because stage 0 has none: stage 3 is titled by
            // factor 2.
            const std::string caption =
                stage == 0 ? std::string("As given") : "After " + FactorTitle(static_cast<int>(stage) - 1);
            out.Pdf().Text(left, out.Top() - stageSide - kLineHeight, caption, PdfFont::Helvetica, kTextSize);
            // The top stays put along a row and moves at its end, or after the last picture if the
            // row is not full: six pictures move it after the fourth and the sixth.
            if (column == kStageColumns - 1 || stage + 1 == stages.size()) out.Skip(stageSide + 2 * kLineHeight);
        }
    }
    return out.Finished();
}

// Prefers the sheet of the practice under way, so the paper shows the same tasks, and otherwise
// makes one from the lesson. The result carries either the PDF's bytes or the reason there are
// none.
WorksheetMaking SessionWorksheet(const Session& session, Paper paper, bool key) {
    const Lesson lesson = session.CurrentLesson();
    std::optional<PracticeSheet> sheet;
    if (const PracticeState* practice = session.Practice()) {
        sheet = practice->sheet;
    } else {
        PracticeSheetMaking made = MakePracticeSheet(lesson);
        if (!made.sheet) return {{}, "no practice: " + made.problem};
        sheet = std::move(made.sheet);
    }
    // Holds for both sources of the sheet and comes before any page is laid out. The blank
    // worksheet is still given when revealing isn't allowed.
    if (key && !sheet->revealAllowed) return {{}, kRevealRefused};
    return {WorksheetPdf(lesson, *sheet, paper, key), {}};
}

}  // namespace rotaxis
