#include "headless_render.h"

#include <cstdio>
#include <memory>

#include "command_line.h"
#include "error_report.h"
#include "fault_explanation.h"
#include "gif_writer.h"
#include "matrices_report.h"
#include "picture_file.h"
#include "rotaxis/core.h"
#include "unpaced_start.h"

using namespace rotaxis;

namespace {

void ReportFault(const QString& message) {
    std::fprintf(stderr, "%s\n", qPrintable(ErrorBoxText(message)));
}

// The finished picture of the texts' Start; a fault's message, or empty.
QString RenderInto(TDraw3D& view, const FieldTexts& texts, const CommandLine& line) {
    StartScene scene;
    scene.Kind = line.lesson.projection;
    scene.EyeDistance = line.lesson.eyeDistance;
    scene.Method = line.robustAxis ? AxisMethod::Atan2 : AxisMethod::Classic;
    try {
        ReadSetting(texts, view, scene);
        UnpacedStart steps(texts);
        DrawStart(view, scene, steps);
    } catch (const FloatingPointFault& fault) {
        return QString::fromUtf8(fault.what());
    }
    return {};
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
    const bool written = std::fwrite(output.constData(), 1, static_cast<size_t>(output.size()), stdout) ==
                             static_cast<size_t>(output.size()) &&
                         std::fflush(stdout) == 0;
    if (!written) {
        std::fprintf(stderr, "rotaxis: cannot write the matrices to standard output\n");
        return 1;
    }
    const bool faulted = !report.unreadableField.isEmpty() || !report.step.fault.empty();
    if (faulted) {
        const QString message = report.unreadableField.isEmpty() ? QString::fromStdString(report.step.fault)
                                                                 : QString("Floating point overflow");
        ReportFault(message);
        const QString why = report.unreadableField.isEmpty()
                                ? QString::fromStdString(report.step.explanation)
                                : QString("The field %1 holds a number beyond the range of a double.").arg(report.unreadableField);
        std::fprintf(stderr, "%s\n", qPrintable(why));
    }
    return faulted ? 2 : 0;
}

}  // namespace

int RunHeadless(const CommandLine& line) {
    if (line.action == CommandLine::Action::Matrices) return PrintMatrices(line);
    bool faulted = false;
    FieldTexts texts = line.lesson.texts;
    auto view = std::make_unique<TDraw3D>();
    view->SetPictureSize(kPictureSize, kPictureSize);
    // As opening a lesson or leaving a scale field of the view window's
    // 500 x 500 client area does.
    if (line.lessonGiven || line.scaleFieldSet) {
        try {
            texts[static_cast<size_t>(Field::Y2)] = ReadEqualScale(texts, *view, kPictureSize, kPictureSize);
        } catch (const FloatingPointFault& fault) {
            ReportFault(QString::fromUtf8(fault.what()));
            faulted = true;
        }
    }

    QString fault, problem;
    if (line.action == CommandLine::Action::Animate) {
        const AnimationOutcome outcome =
            WriteTurnGif(line.outputFile, texts, line.lesson.projection, line.lesson.eyeDistance, line.lesson.speed,
                         line.robustAxis ? AxisMethod::Atan2 : AxisMethod::Classic);
        fault = outcome.fault;
        problem = outcome.writeProblem;
    } else {
        fault = RenderInto(*view, texts, line);
        problem = WritePicturePng(view->Image, line.outputFile);
    }
    if (!fault.isEmpty()) {
        // The exact message first, as the error box shows it; why, on the next line.
        ReportFault(fault);
        StartScene settings;
        settings.Kind = line.lesson.projection;
        settings.EyeDistance = line.lesson.eyeDistance;
        settings.Method = line.robustAxis ? AxisMethod::Atan2 : AxisMethod::Classic;
        std::fprintf(stderr, "%s\n", qPrintable(ExplainStartFault(texts, settings, kPictureSize, kPictureSize)));
        faulted = true;
    }
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "rotaxis: cannot write '%s': %s\n", qPrintable(line.outputFile), qPrintable(problem));
        return 1;
    }
    return faulted ? 2 : 0;
}
