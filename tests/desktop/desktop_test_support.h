#pragma once

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QtTest>
#include <QStringList>
#include <memory>
#include <vector>

#include "control_panel.h"
#include "run_controller.h"
#include "picture_bytes.h"
#include "rotaxis/draw3d.h"
#include "view_window.h"
#include "window_hub.h"
#include "document_actions.h"

// A fresh control panel whose faults are collected instead of shown, and
// whose turns advance only when the test ticks: its timer is stopped, unless
// the test is about the pacing and keeps the real clock.
struct PanelUnderTest {
    enum class Clock { ByHand, Real };
    explicit PanelUnderTest(Clock clock = Clock::ByHand) : panel(std::make_unique<ControlPanel>()) {
        panel->SetErrorReporter([this](const QString& message) { errors << ErrorBoxText(message); });
        if (clock == Clock::ByHand) Timer()->stop();
    }
    ControlPanel& operator*() { return *panel; }
    ControlPanel* operator->() { return panel.get(); }
    rotaxis::TDraw3D& View() { return panel->View()->Drawing(); }
    QLineEdit* EditNamed(const QString& name) { return panel->findChild<QLineEdit*>(name); }
    QPushButton* StartButton() { return panel->findChild<QPushButton*>("Start_Button"); }
    QSlider* TrackBar() { return panel->findChild<QSlider*>("TrackBar1"); }
    QTimer* Timer() { return panel->findChild<QTimer*>("Timer1"); }
    RunController& Runs() { return panel->Runs(); }

    // A click on Start: the static scene, and frame 1 waiting.
    void Start() { QTest::mouseClick(StartButton(), Qt::LeftButton); }
    // A tick of the timer, as the timer gives it.
    void Tick() { Runs().Tick(); }
    // Ticks until every run has played its frames.
    void PlayToEnd() {
        for (int tick = 0; Runs().Running(); ++tick) {
            if (tick > 100000) QFAIL("the runs never end");
            Tick();
        }
    }
    // Ticks until the innermost run waits for `frame`.
    void PlayUntilWaiting(int frame) {
        for (int tick = 0; Runs().StepShown() != frame - 1 || !Runs().Running(); ++tick) {
            if (tick > 1000 || !Runs().Running()) QFAIL("the frame never waits");
            Tick();
        }
    }
    // A Start played to its end, as the timer would play it.
    void StartAndPlay() {
        Start();
        PlayToEnd();
    }

    std::unique_ptr<ControlPanel> panel;
    QStringList errors;
};

inline void UseApplicationName() { QApplication::setApplicationName("rotaxis"); }

// Records the frames of every run as they begin to wait.
struct FrameLog {
    explicit FrameLog(PanelUnderTest& panel) {
        QObject::connect(&panel.Runs(), &RunController::frameWaiting, panel.panel.get(),
                         [this](int frame) { frames << frame; });
    }
    int Runs() const { return static_cast<int>(frames.count(1)); }
    QList<int> frames;
};

// What the view window shows: the offscreen platform's copy of what the
// window last put on the screen, not a fresh rendering of the widget.
inline QImage ShownInViewWindow(ViewWindow* window) {
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB888);
}

// The pixels of the picture that the view window's panel shows (columns and
// rows 0 to 498, one pixel inside the bevel) where the screen shows another
// colour; empty when the screen shows the picture.
inline QStringList PixelsShownWrongly(ViewWindow* window, const rotaxis::Picture& picture) {
    const QImage shown = ShownInViewWindow(window);
    QStringList wrong;
    if (shown.width() < 500 || shown.height() < 500) return {"the window shows nothing"};
    for (int y = 0; y < 499; ++y) {
        for (int x = 0; x < 499; ++x) {
            const QRgb seen = shown.pixel(1 + x, 1 + y);
            const Pixel stored = PixelAt(picture, x, y);
            if (qBlue(seen) != stored[0] || qGreen(seen) != stored[1] || qRed(seen) != stored[2]) {
                if (wrong.size() < 5) wrong << QString("(%1, %2)").arg(x).arg(y);
                else return wrong << "...";
            }
        }
    }
    return wrong;
}
