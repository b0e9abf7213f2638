#include "headless_render.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <cstdio>

#include "command_line.h"
#include "control_panel.h"
#include "rotaxis/floating_point.h"
#include "view_window.h"

int RenderHeadless(const CommandLine& line) {
    bool faulted = false;
    auto report = [&faulted](const QString& message) {
        std::fprintf(stderr, "%s\n", qPrintable(ErrorBoxText(message)));
        faulted = true;
    };
    TControl_Panel panel;
    panel.SetErrorReporter(report);

    bool scaleFieldSet = false;
    for (const auto& [name, text] : line.fieldTexts) {
        panel.findChild<QLineEdit*>(name)->setText(text);
        scaleFieldSet |= name == "EditX1" || name == "EditX2" || name == "EditY1";
    }
    if (scaleFieldSet) {
        try {
            panel.SetY2();
        } catch (const rotaxis::FloatingPointFault& fault) {
            report(fault.what());
        }
    }
    panel.TrackBar1->setValue(line.speed);
    panel.Start_Button->click();

    const QString problem = panel.Draw3D()->SavePicture(line.pictureFile);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "rotaxis: cannot write '%s': %s\n", qPrintable(line.pictureFile), qPrintable(problem));
        return 1;
    }
    return faulted ? 2 : 0;
}
