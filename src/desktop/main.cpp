#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "command_line_files.h"
#include "display_check.h"
#include "file_output.h"
#include "headless_render.h"
#include "program_windows.h"
#include "rotaxis/engine/number_format.h"
#include "rotaxis/engine/output_files.h"

using namespace rotaxis;

namespace {

// Passes on Qt's critical and fatal messages only.
void KeepSeriousMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

// A standard stream that the caller closed would be the next descriptor
// opened, and Qt's own would then take the picture meant for /dev/stdout.
// Its place is held by /dev/null opened the other way round, so that the
// stream stays closed to the program: a write to a closed output fails.
void KeepStandardStreamsClosed() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor is this one.
        if (::open("/dev/null", descriptor == 0 ? O_WRONLY : O_RDONLY) != descriptor) return;
    }
}

// Help and version go to standard output; a failed write says why.
int PrintToStandardOutput(const std::string& text) {
    const QString problem = WriteStandardOutput(text);
    if (problem.isEmpty()) return 0;
    std::fprintf(stderr, "rotaxis: %s\n", StandardOutputFailureText(problem.toStdString()).c_str());
    return 1;
}

// The descriptors the program needs at the same time, with a margin: Qt's
// event machinery, the display's connection, fonts, dialogs and the file
// written. Measured: a painted render needs 8, the windows 10 to open.
constexpr rlim_t kDescriptorsNeeded = 64;

// Raises a low limit of open files as far as the hard limit allows; a limit
// still too low is said, for Qt would end the process at its first failure.
bool EnoughDescriptors() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= kDescriptorsNeeded) return true;
    if (limit.rlim_max >= kDescriptorsNeeded || limit.rlim_max == RLIM_INFINITY) {
        limit.rlim_cur = kDescriptorsNeeded;
        if (::setrlimit(RLIMIT_NOFILE, &limit) == 0) return true;
    }
    std::fprintf(stderr, "rotaxis: too few open files allowed (ulimit -n %llu); rotaxis needs %llu\n",
                 static_cast<unsigned long long>(limit.rlim_cur), static_cast<unsigned long long>(kDescriptorsNeeded));
    return false;
}

// Qt paints large pictures with a pool of threads and waits for them for
// ever when one cannot start (little memory): whether as many as it uses can
// start is found out first. Returns why not, or an empty text.
std::string ThreadProblem() {
    std::vector<std::thread> threads;
    try {
        for (int i = 0; i < QThread::idealThreadCount(); ++i) threads.emplace_back([] {});
    } catch (const std::system_error& error) {
        for (std::thread& thread : threads) thread.join();
        return error.code().message();
    }
    for (std::thread& thread : threads) thread.join();
    return {};
}

// QT_SCALE_FACTOR that is not a positive number breaks Qt's windows.
void IgnoreABadScaleFactor() {
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) return;
    const QByteArray text = qgetenv("QT_SCALE_FACTOR");
    const std::optional<double> factor = ReadFiniteNumber(text.toStdString());
    if (factor && *factor > 0) return;
    std::fprintf(stderr, "rotaxis: QT_SCALE_FACTOR '%s' is not a positive number; it is ignored\n", text.constData());
    qunsetenv("QT_SCALE_FACTOR");
}

int RenderAndAnimate(char* argv[], const CommandLine& line) {
    // A reader that is still starting gets a few seconds.
    WaitForPipeReaders(std::chrono::milliseconds(kPipeReaderWaitMilliseconds));
    const bool writes = line.action == CommandLine::Action::Render || line.action == CommandLine::Action::Animate;
    if (writes) {
        if (const QString problem = OutputProblem(line); !problem.isEmpty()) {
            std::fprintf(stderr, "rotaxis: cannot write '%s': %s\n", line.outputFile.c_str(), qPrintable(problem));
            return 1;
        }
    }
    int qtArgumentCount = 1;
    if (writes && !WritesThePictureItself(line)) {
        if (const std::string problem = ThreadProblem(); !problem.empty()) {
            std::fprintf(stderr, "rotaxis: cannot start the threads that paint '%s': %s\n", line.outputFile.c_str(),
                         problem.c_str());
            return 1;
        }
        // Painting needs fonts, which need a GUI application; the offscreen
        // platform needs no display and outranks QT_QPA_PLATFORM.
        char platformOption[] = "-platform";
        char offscreen[] = "offscreen";
        char* painting[] = {argv[0], platformOption, offscreen, nullptr};
        int paintingCount = 3;
        // Standard error carries the fault's message on its first line, so
        // the platform's chatter stays out of it; a drawing does not depend
        // on how a screen would be scaled.
        qInstallMessageHandler(KeepSeriousMessages);
        for (const char* scaling :
             {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_ENABLE_HIGHDPI_SCALING",
              "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI"})
            qunsetenv(scaling);
        QGuiApplication app(paintingCount, painting);
        return RunHeadless(line);
    }
    // No windows, so no display and no platform plugin.
    QCoreApplication app(qtArgumentCount, argv);
    return RunHeadless(line);
}

}  // namespace

int main(int argc, char* argv[]) {
    KeepStandardStreamsClosed();
    // A pipe whose reader left and a file size limit are failed writes with
    // their reason, in a save from the windows too, not the end of the
    // process.
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGXFSZ, SIG_IGN);
    const CommandLine line = OpenFilesOf(ParseCommandLine(argc, argv));
    switch (line.action) {
        case CommandLine::Action::Invalid:
            std::fprintf(stderr, "rotaxis: %s (rotaxis --help)\n", line.error.c_str());
            return 64;
        case CommandLine::Action::Help:
            return PrintToStandardOutput(CommandLineHelp());
        case CommandLine::Action::Version:
            return PrintToStandardOutput("rotaxis " ROTAXIS_VERSION "\n");
        case CommandLine::Action::Render:
        case CommandLine::Action::Animate:
        case CommandLine::Action::Matrices:
            if (!EnoughDescriptors()) return 1;
            try {
                return RenderAndAnimate(argv, line);
            } catch (const std::bad_alloc&) {
                // Nothing was written: files are replaced only when whole.
                const std::string what = line.action == CommandLine::Action::Matrices ? std::string("the matrices")
                                                                                      : "'" + line.outputFile + "'";
                std::fprintf(stderr, "rotaxis: not enough memory for %s\n", what.c_str());
                return 1;
            }
        case CommandLine::Action::WriteLesson:
            // A reader that is still starting gets as long as a picture's.
            WaitForPipeReaders(std::chrono::milliseconds(kPipeReaderWaitMilliseconds));
            return WriteLessonFile(line);
        case CommandLine::Action::Worksheet:
            WaitForPipeReaders(std::chrono::milliseconds(kPipeReaderWaitMilliseconds));
            try {
                return WriteWorksheetFile(line);
            } catch (const std::bad_alloc&) {
                std::fprintf(stderr, "rotaxis: not enough memory for '%s'\n", line.outputFile.c_str());
                return 1;
            }
        case CommandLine::Action::Practice:
            // Whatever the score; 1 only when the write fails.
            return PrintToStandardOutput(PracticeOutputOf(line));
        case CommandLine::Action::OpenWindows:
            break;
    }

    if (!EnoughDescriptors()) return 1;
    if (const QString problem = DisplayProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "rotaxis: %s; without a display, rotaxis --render FILE.png writes the picture\n",
                     qPrintable(problem));
        return 1;
    }
    IgnoreABadScaleFactor();
    // Qt reads options of its own (-platform, -style, ...) from what it is
    // given; the user's arguments are ours alone, so it gets only the name.
    int qtArgumentCount = 1;
    QApplication app(qtArgumentCount, argv);
    QApplication::setApplicationName("rotaxis");

    // The view window ends the program when it closes; the control panel
    // only hides.
    QApplication::setQuitOnLastWindowClosed(false);
    ProgramWindows windows;
    if (line.lessonGiven) {
        windows.Model().OpenLesson(line.lesson);
    } else if (line.lesson.strictInput) {
        windows.Session().SetStrictInput(true);
    }
    return QApplication::exec();
}
