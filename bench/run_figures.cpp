// Measures the running program: start-up, the pacing of one full turn at the
// fastest and the slowest speed, the processor time a turn takes and the
// toolkit's own share of it, a step of a drag, the resident memory, and the
// headless render and animation as whole processes. Runs the program's own windows in this process on Qt's offscreen
// platform, unless QT_QPA_PLATFORM says otherwise (xcb under Xvfb measures
// what a real display costs).
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "control_panel.h"
#include "program_windows.h"
#include "view_window.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Seconds since this process was started, to the kernel's clock tick.
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 22; ++i) fields >> field;
    unsigned long long startTicks = 0;
    fields >> startTicks;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return now.tv_sec + now.tv_nsec / 1e9 - static_cast<double>(startTicks) / sysconf(_SC_CLK_TCK);
}

std::string StatusLine(const char* key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0) return line;
    return key;
}

void MeasureTurn(ProgramWindows& windows, int position) {
    ControlPanel& panel = *windows.Panel();
    auto* speed = panel.findChild<QSlider*>("TrackBar1");
    auto* timer = windows.Model().findChild<QTimer*>("Timer1");
    speed->setValue(position);
    const int interval = position * 20;
    // Start right after a tick, so that the first frame waits a whole period.
    QTRY_COMPARE_WITH_TIMEOUT(timer->interval(), interval, 5000);
    QSignalSpy ticks(timer, &QTimer::timeout);
    ticks.wait(5000);

    const auto wallStart = Clock::now();
    const double cpuStart = CpuSeconds();
    panel.findChild<QPushButton*>("Start_Button")->click();
    while (windows.Session().Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    const double cpu = CpuSeconds() - cpuStart;
    const double nominal = 100 * interval / 1000.0;
    std::printf("turn at speed %2d: %.4f s against %.1f s nominal (%+.3f %%); processor %.3f s = %.2f %% of wall\n",
                position, wall, nominal, 100 * (wall - nominal) / nominal, cpu, 100 * cpu / wall);
}

// The floor under a turn's processor share: a bare 500 x 500 widget that the
// same clock repaints by a 20 x 20 patch every 20 ms, for 100 ticks. What the
// toolkit and the display cost per frame, whatever the program draws.
void MeasureBareRepaint() {
    class Patch : public QWidget {
    public:
        Patch() {
            setAttribute(Qt::WA_OpaquePaintEvent);
            image_.fill(Qt::white);
            resize(500, 500);
        }

    protected:
        void paintEvent(QPaintEvent* event) override {
            QPainter(this).drawImage(event->rect(), image_, event->rect());
        }

    private:
        QImage image_{500, 500, QImage::Format_BGR888};
    } patch;
    patch.show();
    if (!QTest::qWaitForWindowExposed(&patch)) return;
    QTimer clock;
    clock.setInterval(20);
    int ticks = 0;
    QObject::connect(&clock, &QTimer::timeout, &patch, [&] { patch.update(100 + ticks++ % 50, 100, 20, 20); });
    const auto wallStart = Clock::now();
    const double cpuStart = CpuSeconds();
    clock.start();
    while (ticks < 100) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    const double cpu = CpuSeconds() - cpuStart;
    std::printf("bare widget repainted every 20 ms: processor %.3f s = %.2f %% of wall\n", cpu, 100 * cpu / wall);
}

// One step of a drag: the fields change, the finished picture is drawn again
// without waiting, and the window paints it.
void MeasureDragStep(ProgramWindows& windows) {
    constexpr int kSteps = 200;
    QCoreApplication::processEvents();
    const auto start = Clock::now();
    for (int step = 0; step < kSteps; ++step) {
        windows.Session().Orbit(step % 2 ? 0.5 : -0.5, 0);
        QCoreApplication::processEvents();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("drag step: %.2f ms to redraw and paint the finished picture (mean of %d)\n",
                1000 * seconds / kSteps, kSteps);
}

struct ProcessFigures {
    double wallSeconds = 0;
    long peakKilobytes = 0;
    int status = -1;
};

// Runs `rotaxis --render FILE` (or another option that writes FILE) as its
// own process, with one more variable in its environment, from the fork to
// the exit.
ProcessFigures RenderProcess(const std::string& picture, const char* extraVariable, const char* writeOption = "--render",
                             const std::vector<std::string>& moreOptions = {}) {
    std::vector<char*> environment;
    for (char** variable = environ; *variable; ++variable) environment.push_back(*variable);
    std::string extra = extraVariable ? extraVariable : "";
    if (extraVariable) environment.push_back(extra.data());
    environment.push_back(nullptr);
    std::vector<std::string> words{ROTAXIS_BINARY, writeOption, picture};
    words.insert(words.end(), moreOptions.begin(), moreOptions.end());
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    const std::string& program = words.front();

    ProcessFigures figures;
    const auto start = Clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments.data(), environment.data()) != 0) return figures;
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    figures.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    figures.peakKilobytes = usage.ru_maxrss;
    figures.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return figures;
}

// The median of seven renders, plain and under settings that would blow up
// anything that paints a window.
void MeasureHeadlessRender() {
    QTemporaryDir folder;
    const std::string picture = folder.filePath("render.png").toStdString();
    for (const char* variable : {static_cast<const char*>(nullptr), "QT_SCALE_FACTOR=30", "QT_FONT_DPI=3000"}) {
        std::vector<ProcessFigures> runs;
        for (int i = 0; i < 7; ++i) runs.push_back(RenderProcess(picture, variable));
        std::sort(runs.begin(), runs.end(),
                  [](const ProcessFigures& a, const ProcessFigures& b) { return a.wallSeconds < b.wallSeconds; });
        const ProcessFigures& median = runs[runs.size() / 2];
        std::printf("headless render%s%s: %.3f s from process start to exit (median of 7), peak resident %ld kB, "
                    "status %d\n",
                    variable ? " with " : "", variable ? variable : "", median.wallSeconds, median.peakKilobytes,
                    median.status);
    }
}

// The default turn as a GIF, as the picture itself and in the presentation
// style (960 x 540), and the decomposition: the median of seven, and the
// file's size.
void MeasureAnimation() {
    QTemporaryDir folder;
    const std::string gif = folder.filePath("turn.gif").toStdString();
    const std::pair<const char*, std::vector<std::string>> kinds[] = {
        {"animation", {}},
        {"animation in the presentation style", {"--style", "presentation"}},
        {"decomposition animation", {"--style", "presentation", "--decomposition"}},
    };
    for (const auto& [name, options] : kinds) {
        std::vector<ProcessFigures> runs;
        for (int i = 0; i < 7; ++i) runs.push_back(RenderProcess(gif, nullptr, "--animate", options));
        std::sort(runs.begin(), runs.end(),
                  [](const ProcessFigures& a, const ProcessFigures& b) { return a.wallSeconds < b.wallSeconds; });
        std::printf("%s: %.3f s from process start to exit (median of 7), %lld bytes, status %d\n", name,
                    runs[runs.size() / 2].wallSeconds,
                    static_cast<long long>(QFileInfo(QString::fromStdString(gif)).size()),
                    runs[runs.size() / 2].status);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    const double sinceStartAtMain = SecondsSinceProcessStart();
    const auto mainStart = Clock::now();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("rotaxis");
    QApplication::setQuitOnLastWindowClosed(false);
    ProgramWindows windows;
    if (!QTest::qWaitForWindowExposed(windows.Panel()) || !QTest::qWaitForWindowExposed(windows.View())) {
        std::fprintf(stderr, "the windows were not shown\n");
        return 1;
    }
    const double startup = std::chrono::duration<double>(Clock::now() - mainStart).count();
    std::printf("start-up: both windows shown %.1f ms after main, %.0f ms after the process started\n",
                1000 * startup, 1000 * (sinceStartAtMain + startup));

    MeasureTurn(windows, 1);
    MeasureTurn(windows, 10);
    MeasureBareRepaint();
    MeasureDragStep(windows);
    std::printf("memory: %s, %s\n", StatusLine("VmRSS").c_str(), StatusLine("VmHWM").c_str());
    MeasureHeadlessRender();
    MeasureAnimation();
    return 0;
}
