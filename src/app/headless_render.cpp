/*
 * Carries out a command line without windows: it prints the matrices, or plays a Start and writes
 * a picture, or hands the texts to WriteTurnGif. RunHeadless first settles Y2 where the command
 * line calls for it, because the drawing and the animation both read the same texts afterwards.
 * Faults are collected as reports and sent to standard error without stopping the output. A failed
 * write outranks a fault in the exit status.
 */
#include "headless_render.h"

#include <cstdio>
#include <memory>

#include "command_line.h"
#include "error_report.h"
#include "file_output.h"
#include "fault_explanation.h"
#include "gif_writer.h"
#include "matrices_report.h"
#include "picture_file.h"
#include "rotaxis/core.h"

using namespace rotaxis;

namespace {

// The exact message first, as the error box shows it; why, on the next line.
void ReportFault(const FaultReport& fault) {
    std::fprintf(stderr, "%s\n", qPrintable(ErrorBoxText(fault.message)));
    if (!fault.explanation.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(fault.explanation));
}

// The finished picture of the texts' Start, or how it faulted.
FaultReport RenderInto(TDraw3D& view, StartScene& scene, const FieldTexts& texts, const CommandLine& line) {
    // The scene and view belong to the caller, which can still write what was drawn before a
    // fault. Only arithmetic faults become a report; other exceptions pass through.
    scene.Kind = line.lesson.projection;
    scene.EyeDistance = line.lesson.eyeDistance;
    scene.Method = line.robustAxis ? AxisMethod::Atan2 : AxisMethod::Classic;
    return ArithmeticFaultIn([&] {
        ReadSetting(texts, view, scene);
        PlayWithoutWaiting(view, scene, [&texts](StartScene& read) { ReadBox(texts, read); });
    });
}

int PrintMatrices(const CommandLine& line) {
    const MatricesReport report = MakeMatricesReport(line.lesson.texts, line.handAngleDegrees,
                                                     line.robustAxis ? AxisMethod::Atan2 : AxisMethod::Classic);
    QByteArray output;
    switch (line.format) {
        case CommandLine::Format::Text: output = MatricesText(report).toUtf8(); break;
        case CommandLine::Format::Latex: output = MatricesLatex(report).toUtf8(); break;
        case CommandLine::Format::Json: output = MatricesJson(report); break;
    }
    // The flush is part of the test: fwrite may only fill the buffer, and a full disk or closed
    // pipe then shows up when it is emptied.
    const bool written = std::fwrite(output.constData(), 1, static_cast<size_t>(output.size()), stdout) ==
                             static_cast<size_t>(output.size()) &&
                         std::fflush(stdout) == 0;
    if (!written) {
        std::fprintf(stderr, "rotaxis: cannot write the matrices to standard output\n");
        return 1;
    }
    // Either a field that could not be read or a fault in the calculation counts. The unreadable
    // field is reported first, with a fixed message because the report holds only the reason.
    const bool faulted = !report.unreadable.isEmpty() || !report.step.fault.empty();
    if (faulted) {
        if (report.unreadable.isEmpty()) {
            ReportFault({true, QString::fromStdString(report.step.fault), QString::fromStdString(report.step.explanation)});
        } else {
            ReportFault({true, "Floating point overflow", report.unreadable});
        }
    }
    return faulted ? 2 : 0;
}

}  // namespace

QSize DrawingSize(const CommandLine& line) { return line.size.value_or(DefaultDrawingSize(line.look.style)); }

// The view's own pixels serve only for a plain PNG of exactly kPictureSize by kPictureSize. Any
// other format, style or size goes through WriteDrawing, which works from scene.Shown.
bool WritesThePictureItself(const CommandLine& line) {
    return line.action == CommandLine::Action::Render && line.drawingFormat == DrawingFormat::Png &&
           line.look.style == OutlineStyle::Plain && DrawingSize(line) == QSize(kPictureSize, kPictureSize);
}

int RunHeadless(const CommandLine& line) {
    if (line.action == CommandLine::Action::Matrices) return PrintMatrices(line);
    bool faulted = false;
    FieldTexts texts = line.lesson.texts;
    auto view = std::make_unique<TDraw3D>();
    view->SetPictureSize(kPictureSize, kPictureSize);
    // As opening a lesson or leaving a scale field of the view window's
    // 500 x 500 client area does.
    if (line.lessonGiven || line.scaleFieldSet) {
        // If the scale faults, Y2 is not assigned and the run goes on with the text it had. The
        // fault is remembered, so the status is 2 even if the Start itself succeeds.
        const FaultReport fault = ArithmeticFaultIn([&] {
            texts[static_cast<size_t>(Field::Y2)] = ReadEqualScale(texts, *view, kPictureSize, kPictureSize);
        });
        if (fault.failed) ReportFault(fault);
        faulted = fault.failed;
    }

    FaultReport fault;
    QString problem;
    if (line.action == CommandLine::Action::Animate) {
        const AnimationOutcome outcome =
            WriteTurnGif(line.outputFile, texts, line.lesson.projection, line.lesson.eyeDistance, line.lesson.speed,
                         line.robustAxis ? AxisMethod::Atan2 : AxisMethod::Classic);
        fault = outcome.fault;
        problem = outcome.writeProblem;
    } else {
        StartScene scene;
        fault = RenderInto(*view, scene, texts, line);
        problem = WritesThePictureItself(line) ? WritePicturePng(view->Image, line.outputFile)
                                               : WriteDrawing(line.outputFile, line.drawingFormat, DrawingSize(line),
                                                              *view, scene.Shown, line.look);
    }
    if (fault.failed) {
        ReportFault(fault);
        faulted = true;
    }
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "rotaxis: cannot write '%s': %s\n", qPrintable(line.outputFile), qPrintable(problem));
        return 1;
    }
    return faulted ? 2 : 0;
}
