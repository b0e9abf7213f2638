#include "outer_placement.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

OuterPlacement::OuterPlacement(QWidget& window, QPoint outerTopLeft, std::optional<QSize> outerSize)
    : QObject(&window), window_(window), outerTopLeft_(outerTopLeft), outerSize_(outerSize) {
    // The native window's own events: its expose may come without a move.
    window_.winId();
    window_.windowHandle()->installEventFilter(this);
}

bool OuterPlacement::eventFilter(QObject* watched, QEvent* event) {
    // The frame arrives with the window manager's first move or expose of
    // the window.
    const QEvent::Type type = event->type();
    if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Expose) {
        const QMargins frame = window_.windowHandle()->frameMargins();
        if (!frame.isNull()) {
            window_.windowHandle()->removeEventFilter(this);
            if (outerSize_) window_.resize(outerSize_->shrunkBy(frame));
            // A widget's move places its frame.
            window_.move(outerTopLeft_);
        }
    }
    return QObject::eventFilter(watched, event);
}
