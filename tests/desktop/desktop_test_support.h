#pragma once

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStringList>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <vector>

#include "control_panel.h"
#include "document_actions.h"
#include "picture_bytes.h"
#include "program_windows.h"
#include "rotaxis/scene_view.h"
#include "session_model.h"
#include "view_window.h"

// The program's windows over a fresh session, whose faults are collected
// instead of shown, and whose turns advance only when the test ticks: its
// timer is stopped, unless the test is about the pacing and keeps the real
// clock. It points to the control panel.
struct PanelUnderTest {
    enum class Clock { ByHand, Real };
    explicit PanelUnderTest(Clock clock = Clock::ByHand) : program(std::make_unique<ProgramWindows>()) {
        program->SetErrorReporter([this](const QString& message) { errors << ErrorBoxText(message); });
        if (clock == Clock::ByHand) Timer()->stop();
    }
    ControlPanel& operator*() { return *program->Panel(); }
    ControlPanel* operator->() { return program->Panel(); }
    ControlPanel* Panel() { return program->Panel(); }
    ProgramWindows& Program() { return *program; }
    SessionModel& Model() { return program->Model(); }
    rotaxis::Session& Session() { return program->Session(); }
    ViewWindow* Window() { return program->View(); }
    const rotaxis::SceneView& View() { return Session().View(); }
    QLineEdit* EditNamed(const QString& name) { return Panel()->findChild<QLineEdit*>(name); }
    QPushButton* StartButton() { return Panel()->findChild<QPushButton*>("Start_Button"); }
    QSlider* TrackBar() { return Panel()->findChild<QSlider*>("TrackBar1"); }
    QTimer* Timer() { return Model().findChild<QTimer*>("Timer1"); }

    // A click on Start: the static scene, and frame 1 waiting.
    void Start() { QTest::mouseClick(StartButton(), Qt::LeftButton); }
    // A tick of the timer, as the timer gives it.
    void Tick() { Model().Tick(); }
    // Ticks until every run has played its frames.
    void PlayToEnd() {
        for (int tick = 0; Session().Running(); ++tick) {
            if (tick > 100000) QFAIL("the runs never end");
            Tick();
        }
    }
    // Ticks until the innermost run waits for `frame`.
    void PlayUntilWaiting(int frame) {
        for (int tick = 0; Session().StepShown() != frame - 1 || !Session().Running(); ++tick) {
            if (tick > 1000 || !Session().Running()) QFAIL("the frame never waits");
            Tick();
        }
    }
    // A Start played to its end, as the timer would play it.
    void StartAndPlay() {
        Start();
        PlayToEnd();
    }

    std::unique_ptr<ProgramWindows> program;
    QStringList errors;
};

inline void UseApplicationName() { QApplication::setApplicationName("rotaxis"); }

// Records the frames of every run as they begin to wait.
struct FrameLog {
    explicit FrameLog(PanelUnderTest& panel) {
        QObject::connect(&panel.Model(), &SessionModel::frameWaiting, panel.Panel(),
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
