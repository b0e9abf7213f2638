#include "headless_render.h"

#include <cstdio>
#include <memory>

#include "command_line.h"
#include "error_report.h"
#include "gif_writer.h"
#include "picture_file.h"
#include "rotaxis/core.h"
#include "unpaced_start.h"

using namespace rotaxis;

namespace {

void ReportFault(const QString& message) {
    std::fprintf(stderr, "%s\n", qPrintable(ErrorBoxText(message)));
}

// The finished picture of the texts' Start; a fault's message, or empty.
QString RenderInto(TDraw3D& view, const FieldTexts& texts, const Lesson& lesson) {
    StartScene scene;
    scene.Kind = lesson.projection;
    scene.EyeDistance = lesson.eyeDistance;
    try {
        ReadSetting(texts, view, scene);
        UnpacedStart steps(texts);
        DrawStart(view, scene, steps);
    } catch (const FloatingPointFault& fault) {
        return QString::fromUtf8(fault.what());
    }
    return {};
}

}  // namespace

int RunHeadless(const CommandLine& line) {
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
            WriteTurnGif(line.outputFile, texts, line.lesson.projection, line.lesson.eyeDistance, line.lesson.speed);
        fault = outcome.fault;
        problem = outcome.writeProblem;
    } else {
        fault = RenderInto(*view, texts, line.lesson);
        problem = WritePicturePng(view->Image, line.outputFile);
    }
    if (!fault.isEmpty()) {
        ReportFault(fault);
        faulted = true;
    }
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "rotaxis: cannot write '%s': %s\n", qPrintable(line.outputFile), qPrintable(problem));
        return 1;
    }
    return faulted ? 2 : 0;
}
