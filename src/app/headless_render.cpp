#include "headless_render.h"

#include <cstdio>
#include <memory>

#include "command_line.h"
#include "error_report.h"
#include "picture_file.h"
#include "rotaxis/core.h"
#include "unpaced_start.h"

using namespace rotaxis;

int RenderHeadless(const CommandLine& line) {
    bool faulted = false;
    auto report = [&faulted](const std::exception& fault) {
        std::fprintf(stderr, "%s\n", qPrintable(ErrorBoxText(QString::fromUtf8(fault.what()))));
        faulted = true;
    };

    auto view = std::make_unique<TDraw3D>();
    view->SetPictureSize(kPictureSize, kPictureSize);
    StartScene scene;
    scene.Kind = line.projection;
    scene.EyeDistance = line.eyeDistance;
    FieldTexts texts = InitialFieldTexts();
    bool scaleFieldSet = false;
    for (const auto& [field, text] : line.fieldTexts) {
        texts[static_cast<size_t>(field)] = text;
        scaleFieldSet |= IsScaleField(field);
    }
    // As leaving a scale field of the view window's 500 x 500 client area.
    if (scaleFieldSet) {
        try {
            texts[static_cast<size_t>(Field::Y2)] = ReadEqualScale(texts, *view, kPictureSize, kPictureSize);
        } catch (const FloatingPointFault& fault) {
            report(fault);
        }
    }
    try {
        ReadSetting(texts, *view, scene);
        UnpacedStart steps(texts);
        DrawStart(*view, scene, steps);
    } catch (const FloatingPointFault& fault) {
        report(fault);
    }

    const QString problem = WritePicturePng(view->Image, line.pictureFile);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "rotaxis: cannot write '%s': %s\n", qPrintable(line.pictureFile), qPrintable(problem));
        return 1;
    }
    return faulted ? 2 : 0;
}
