#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>

#include "command_line_files.h"
#include "control_panel.h"
#include "headless_render.h"

namespace {

// Qt ends the process when its platform finds no display; a platform named
// in QT_QPA_PLATFORM (offscreen, vnc, ...) may need none.
bool DisplayAvailable() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Passes on Qt's critical and fatal messages only.
void KeepSeriousMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char* argv[]) {
    const CommandLine line = OpenFilesOf(ParseCommandLine(argc, argv));
    // Qt reads options of its own (-platform, -style, ...) from what it is
    // given; the user's arguments are ours alone, so it gets only the name.
    int qtArgumentCount = 1;
    switch (line.action) {
        case CommandLine::Action::Invalid:
            std::fprintf(stderr, "rotaxis: %s (rotaxis --help)\n", line.error.c_str());
            return 64;
        case CommandLine::Action::Help:
            std::fputs(CommandLineHelp().c_str(), stdout);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        case CommandLine::Action::Version:
            std::fputs("rotaxis " ROTAXIS_VERSION "\n", stdout);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        case CommandLine::Action::Render:
            if (!WritesThePictureItself(line)) {
                // Painting needs fonts, which need a GUI application; the
                // offscreen platform needs no display and outranks
                // QT_QPA_PLATFORM.
                char platformOption[] = "-platform";
                char offscreen[] = "offscreen";
                char* painting[] = {argv[0], platformOption, offscreen, nullptr};
                int paintingCount = 3;
                // Standard error carries the fault's message on its first
                // line, so the platform's chatter stays out of it; a drawing
                // does not depend on how a screen would be scaled.
                qInstallMessageHandler(KeepSeriousMessages);
                for (const char* scaling : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI",
                                            "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY",
                                            "QT_USE_PHYSICAL_DPI"})
                    qunsetenv(scaling);
                QGuiApplication app(paintingCount, painting);
                return RunHeadless(line);
            }
            [[fallthrough]];
        case CommandLine::Action::Animate:
        case CommandLine::Action::Matrices: {
            // No windows, so no display and no platform plugin.
            QCoreApplication app(qtArgumentCount, argv);
            return RunHeadless(line);
        }
        case CommandLine::Action::OpenWindows:
            if (!DisplayAvailable()) {
                std::fprintf(stderr,
                             "rotaxis: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                             "without one, rotaxis --render FILE.png writes the picture\n");
                return 1;
            }
            break;
    }

    QApplication app(qtArgumentCount, argv);
    QApplication::setApplicationName("rotaxis");

    // The view window ends the program when it closes; the control panel
    // only hides.
    QApplication::setQuitOnLastWindowClosed(false);
    ControlPanel controlPanel;
    if (line.lessonGiven) controlPanel.ApplyLesson(line.lesson);
    return QApplication::exec();
}
