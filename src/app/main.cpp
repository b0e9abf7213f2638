/*
 * Chooses between a run without windows and the control panel. The command line is parsed before
 * QApplication exists, so help and errors need no display.
 */
#include <QApplication>
#include <cstdio>

#include "command_line.h"
#include "control_panel.h"
#include "headless_render.h"

int main(int argc, char* argv[]) {
    QStringList arguments;
    // Copied before QApplication is constructed, since that removes the options it recognises from
    // argv.
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = ParseCommandLine(arguments);
    switch (line.action) {
        case CommandLine::Action::Invalid:
            std::fprintf(stderr, "rotaxis: %s (rotaxis --help)\n", qPrintable(line.error));
            return 64;
        case CommandLine::Action::Help:
            std::fputs(qPrintable(CommandLineHelp()), stdout);
            return 0;
        case CommandLine::Action::Render:
            // Qt picks its platform when QApplication is constructed, so this must be set earlier
            // for rendering to work without a display.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            break;
        case CommandLine::Action::OpenWindows:
            break;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName("rotaxis");
    if (line.action == CommandLine::Action::Render) return RenderHeadless(line);

    // The view window ends the program when it closes; the control panel
    // only hides.
    QApplication::setQuitOnLastWindowClosed(false);
    TControl_Panel Control_Panel;
    return QApplication::exec();
}
