#pragma once

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QStringList>
#include <memory>
#include <vector>

#include "control_panel.h"
#include "picture_bytes.h"
#include "rotaxis/draw3d.h"
#include "view_window.h"

// A fresh control panel whose faults are collected instead of shown.
struct PanelUnderTest {
    PanelUnderTest() : panel(std::make_unique<TControl_Panel>()) {
        panel->SetErrorReporter([this](const QString& message) { errors << ErrorBoxText(message); });
    }
    TControl_Panel& operator*() { return *panel; }
    TControl_Panel* operator->() { return panel.get(); }
    rotaxis::TDraw3D& View() { return panel->Draw3D()->Draw3D(); }
    QLineEdit* EditNamed(const QString& name) { return panel->findChild<QLineEdit*>(name); }

    std::unique_ptr<TControl_Panel> panel;
    QStringList errors;
};

inline void UseApplicationName() { QApplication::setApplicationName("rotaxis"); }

// Records the frames of every run as they begin to wait.
struct FrameLog {
    explicit FrameLog(TControl_Panel* panel) {
        QObject::connect(panel, &TControl_Panel::frameWaiting, panel, [this](int frame) { frames << frame; });
    }
    int Runs() const { return static_cast<int>(frames.count(1)); }
    QList<int> frames;
};

// Each frame's wait ends with a tick that the test sends itself, right after
// the frame began to wait, instead of one from the timer: for tests whose
// subject is not the pacing.
inline void DriveTicks(TControl_Panel* panel) {
    QObject::connect(panel, &TControl_Panel::frameWaiting, panel, [panel](int) {
        QMetaObject::invokeMethod(panel, &TControl_Panel::Timer1Timer, Qt::QueuedConnection);
    });
}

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
