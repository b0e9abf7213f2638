// Measures the running program: start-up, the pacing of one full turn at the
// fastest and the slowest speed, the processor time a turn takes, and the
// resident memory. Runs the program's own windows in this process on Qt's
// offscreen platform (unless QT_QPA_PLATFORM says otherwise).
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "control_panel.h"
#include "view_window.h"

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

void MeasureTurn(TControl_Panel& panel, int position) {
    panel.TrackBar1->setValue(position);
    const int interval = position * 20;
    // Start right after a tick, so that the first frame waits a whole period.
    QTRY_COMPARE_WITH_TIMEOUT(panel.Timer1->interval(), interval, 5000);
    panel.TimerTicked = false;
    while (!panel.TimerTicked) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    const auto wallStart = Clock::now();
    const double cpuStart = CpuSeconds();
    panel.Start_Button->click();
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    const double cpu = CpuSeconds() - cpuStart;
    const double nominal = 100 * interval / 1000.0;
    std::printf("turn at speed %2d: %.4f s against %.1f s nominal (%+.3f %%); processor %.3f s = %.2f %% of wall\n",
                position, wall, nominal, 100 * (wall - nominal) / nominal, cpu, 100 * cpu / wall);
}

}  // namespace

int main(int argc, char* argv[]) {
    const double sinceStartAtMain = SecondsSinceProcessStart();
    const auto mainStart = Clock::now();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("rotaxis");
    QApplication::setQuitOnLastWindowClosed(false);
    TControl_Panel panel;
    if (!QTest::qWaitForWindowExposed(&panel) || !QTest::qWaitForWindowExposed(panel.Draw3D())) {
        std::fprintf(stderr, "the windows were not shown\n");
        return 1;
    }
    const double startup = std::chrono::duration<double>(Clock::now() - mainStart).count();
    std::printf("start-up: both windows shown %.1f ms after main, %.0f ms after the process started\n",
                1000 * startup, 1000 * (sinceStartAtMain + startup));

    MeasureTurn(panel, 1);
    MeasureTurn(panel, 10);
    std::printf("memory: %s, %s\n", StatusLine("VmRSS").c_str(), StatusLine("VmHWM").c_str());
    return 0;
}
