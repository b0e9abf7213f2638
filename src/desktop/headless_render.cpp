/*
 * Carries out one command line without windows: it prints the matrices, or plays a Start and
 * writes a drawing, a handout or a GIF. RunHeadless hands the matrices to PrintMatrices; for the
 * rest it prepares the field texts and the view, has the Start played, and passes the result to
 * the writer that the action, stage, look and format call for. Faults and write problems go to
 * standard error, so that standard output holds only results. A fault does not stop the output,
 * and a failed write outranks it in the exit status: 1 before 2.
 */
#include "headless_render.h"

#include <cstdio>
#include <memory>

#include "exact_text.h"
#include "file_output.h"
#include "gif_writer.h"
#include "picture_file.h"
#include "presentation_export.h"
#include "rotaxis/core.h"
#include "rotaxis/engine/command_line.h"
#include "rotaxis/engine/decomposition_show.h"
#include "rotaxis/engine/fault_explanation.h"
#include "rotaxis/engine/matrices_report.h"
#include "rotaxis/engine/output_files.h"

using namespace rotaxis;

namespace {

QStringList ToQStringList(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines) list << QString::fromStdString(line);
    return list;
}

// The exact message first, as the error box shows it; why, on the next line.
void ReportFault(const FaultReport& fault) {
    // The message goes through "%s" and never serves as the format itself, so a percent sign in it
    // prints as it stands.
    std::fprintf(stderr, "%s\n", ErrorBoxText(fault.message).c_str());
    if (!fault.explanation.empty()) std::fprintf(stderr, "%s\n", fault.explanation.c_str());
}

// The finished picture of the texts' Start, or how it faulted.
FaultReport RenderInto(SceneView& view, StartScene& scene, const FieldTexts& texts, const CommandLine& line) {
    // The scene's settings go in before the Start is played. After a fault, the view and the scene
    // keep what was reached, and the callers draw from them all the same.
    scene.Kind = line.lesson.projection;
    scene.EyeDistance = line.lesson.eyeDistance;
    scene.Method = line.lesson.axisMethod;
    return ArithmeticFaultIn([&] { PlayFieldsWithoutWaiting(texts, view, scene); });
}

// The legend as the Presentation window shows it, headed by the lesson's
// description; a handout's caption says the description instead.
std::optional<StageCaption> Headed(const CommandLine& line, std::optional<DrawingCaption> caption,
                                   const std::optional<TurnShown>& turn) {
    // Without a page the description may make a caption even where none was passed in; with a page
    // the caption stays as given, so the description is not shown twice.
    if (!line.page) caption = HeadedCaption(line.lesson.description, std::move(caption), turn);
    if (!caption) return std::nullopt;
    return StageCaption{QString::fromStdString(caption->legend), QString::fromStdString(caption->matrix),
                        caption->framed};
}

// Returns the exit status. The report is printed even when the step faulted or a field was
// unreadable; the fault follows on standard error.
int PrintMatrices(const CommandLine& line) {
    const MatricesReport report =
        MakeMatricesReport(line.lesson.texts, line.handAngleDegrees, line.lesson.axisMethod, ReadingOf(line.lesson));
    std::string output;
    switch (line.format) {
        case CommandLine::Format::Text:
            output = MatricesText(report, line.rounding);
            break;
        case CommandLine::Format::Latex:
            output = MatricesLatex(report, line.rounding);
            break;
        case CommandLine::Format::Json:
            // JSON takes no rounding, unlike the two formats meant for reading.
            output = MatricesJson(report);
            break;
    }
    // A failed write returns at once with 1, so a fault in the same report is then not told.
    if (const QString problem = WriteStandardOutput(output); !problem.isEmpty()) {
        std::fprintf(stderr, "rotaxis: %s\n", StandardOutputFailureText(problem.toStdString()).c_str());
        return 1;
    }
    const bool faulted = !report.unreadable.empty() || report.step.fault;
    if (faulted) {
        // An unreadable field goes before a fault of the step. In this branch the step's fault is
        // surely set, as `faulted` has no other cause left, so it can be dereferenced.
        if (report.unreadable.empty()) {
            ReportFault(ReportOf(*report.step.fault));
        } else {
            // An unreadable field is reported with the overflow message, and the report's own text
            // follows as the explanation.
            ReportFault({true, FaultMessage(FloatingPointFault::Kind::Overflow), report.unreadable});
        }
    }
    return faulted ? 2 : 0;
}

}  // namespace

QSize DrawingSize(const CommandLine& line) { return ToQSize(DrawingSizeOf(line)); }

bool WritesThePictureItself(const CommandLine& line) {
    const bool asThePicture =
        line.look.style == OutlineStyle::Plain && DrawingSize(line) == QSize(kPictureSize, kPictureSize);
    // The drawing format does not count for an animation; for a render, a plain 500 x 500 drawing
    // in a format other than PNG is still painted. RunHeadless chooses its writer by this same
    // answer.
    if (line.action == CommandLine::Action::Animate) return asThePicture;
    return line.action == CommandLine::Action::Render && line.drawingFormat == DrawingFormat::Png && asThePicture;
}

int RunHeadless(const CommandLine& line) {
    if (line.action == CommandLine::Action::Matrices) return PrintMatrices(line);
    bool faulted = false;
    // A copy, because the command line is constant and the equal scale may replace one of the
    // texts below.
    FieldTexts texts = TextsAsRead(line.lesson.texts, ReadingOf(line.lesson));
    auto view = std::make_unique<SceneView>();
    view->SetPictureSize(kPictureSize, kPictureSize);
    // As opening a lesson or leaving a scale field of the view window's
    // 500 x 500 client area does.
    if (line.lessonGiven || line.scaleFieldSet) {
        // This comes before the Start, which reads the new Y2 text. A fault here is reported at
        // once and the Start is still played; `faulted` remembers it for the exit status, since
        // the Start has a report of its own.
        const FaultReport fault = ArithmeticFaultIn(
            [&] { texts[static_cast<size_t>(Field::Y2)] = ReadEqualScale(texts, *view, kPictureSize, kPictureSize); });
        if (fault.failed) ReportFault(fault);
        faulted = fault.failed;
    }

    FaultReport fault;
    QString problem;
    if (line.action == CommandLine::Action::Animate && line.decomposition) {
        // The Start sets up the view; the decomposition plays on it.
        StartScene scene;
        fault = RenderInto(*view, scene, texts, line);
        problem = WriteDecompositionGif(ExactText(line.outputFile), *view,
                                        MakeDecompositionShow(texts, line.handAngleDegrees, line.lesson.axisMethod),
                                        line.look, DrawingSize(line));
    } else if (line.action == CommandLine::Action::Animate) {
        // WriteTurnGif plays the Start itself and is not given the view prepared above, so the
        // equal scale reaches it only through `texts`.
        const AnimationOutcome outcome =
            WriteTurnGif(ExactText(line.outputFile), texts, line.lesson.projection, line.lesson.eyeDistance,
                         line.lesson.speed, line.lesson.axisMethod, line.look, DrawingSize(line));
        fault = outcome.fault;
        problem = outcome.writeProblem;
    } else {
        StartScene scene;
        fault = RenderInto(*view, scene, texts, line);
        const QString output = ExactText(line.outputFile);
        // A handout's caption says what the drawing shows: the stage, the
        // box turned by the check angle, or the step of the turn.
        const auto handoutSaying = [&](const std::string& shown) {
            // Dereferences the page, so it may be called only when the command line has one; both
            // callers test that first.
            return Handout{*line.page, ToQStringList(HandoutCaption(texts, line.lesson.axisMethod,
                                                                    line.lesson.description, shown))};
        };
        if (line.stage) {
            // The Start has set up the view; the stage replaces its turn.
            const StageDrawing stage = DrawStage(
                MakeDecompositionShow(texts, line.handAngleDegrees, line.lesson.axisMethod), {*line.stage, 0});
            const std::optional<Handout> handout =
                line.page ? std::optional(handoutSaying(stage.legend)) : std::nullopt;
            const std::optional<StageCaption> caption =
                Headed(line, DrawingCaption{stage.legend, stage.matrix, stage.framed}, stage.scene);
            // A stage is drawn without the check turn, hence the null where the other drawing
            // passes `check`. The caption is dereferenced untested, which relies on Headed
            // returning one whenever it is given one.
            problem = WriteDrawing(output, line.drawingFormat, DrawingSize(line), *view, stage.scene, line.look,
                                   &*caption, nullptr, handout ? &*handout : nullptr);
        } else {
            const CheckShown check{line.handAngleDegrees, line.lesson.axisMethod};
            // Whether the box turns by the check angle, as the drawing's
            // outline finds it.
            const auto checkTurned = [&] {
                // The outline is built only to learn this one answer. Being a lambda, it costs
                // nothing unless the look has the turned box.
                return OutlineScene(*view, scene.Shown, OutlineStyle::Presentation,
                                    CheckTurnOf(line.handAngleDegrees, line.lesson.axisMethod))
                    .checkTurned;
            };
            const std::string shown = line.look.turnedBox ? CheckTurnLegend(line.handAngleDegrees, checkTurned())
                                                          : LegendOf(scene.Shown).toStdString();
            const std::optional<Handout> handout = line.page ? std::optional(handoutSaying(shown)) : std::nullopt;
            // Starts from no caption, so with a page there is none and the handout alone carries
            // the words.
            const std::optional<StageCaption> caption = Headed(line, std::nullopt, scene.Shown);
            problem = WritesThePictureItself(line)
                          ? WritePicturePng(view->Image, output)
                          : WriteDrawing(output, line.drawingFormat, DrawingSize(line), *view, scene.Shown, line.look,
                                         caption ? &*caption : nullptr, &check, handout ? &*handout : nullptr);
        }
    }
    if (fault.failed) {
        ReportFault(fault);
        faulted = true;
    }
    // Tested after the fault has been reported: a Start that faulted on a full disk prints both
    // messages and returns 1, not 2.
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "rotaxis: cannot write '%s': %s\n", line.outputFile.c_str(), qPrintable(problem));
        return 1;
    }
    return faulted ? 2 : 0;
}
