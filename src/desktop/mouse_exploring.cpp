#include "mouse_exploring.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "rotaxis/engine/explore.h"

MouseExploring::MouseExploring(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

// A click whose pointer slips less than the platform's drag distance is a
// click, and turns nothing.
bool MouseExploring::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() != Qt::LeftButton) break;
            dragFrom_ = press->position().toPoint();
            pressed_ = true;
            dragging_ = false;
            break;
        }
        case QEvent::MouseMove: {
            const auto* move = static_cast<QMouseEvent*>(event);
            if (!pressed_ || !(move->buttons() & Qt::LeftButton)) break;
            const QPoint to = move->position().toPoint();
            const QPoint moved = to - dragFrom_;
            // Once the drag begins, the turn counts from the press, so the
            // scene stays under the hand.
            if (!dragging_ && moved.manhattanLength() < QApplication::startDragDistance()) break;
            dragging_ = true;
            dragFrom_ = to;
            if (!moved.isNull())
                emit orbitRequested(-kDragDegreesPerPixel * moved.x(), kDragDegreesPerPixel * moved.y());
            break;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) pressed_ = dragging_ = false;
            break;
        case QEvent::Wheel: {
            event->accept();
            // The first turn of the wheel over an inactive window activates
            // it, as the first click does, and zooms nothing.
            if (!window_.isActiveWindow()) {
                window_.activateWindow();
                return true;
            }
            // A notch is 120 eighths of a degree; finer wheels add up to notches.
            wheelEighths_ += static_cast<QWheelEvent*>(event)->angleDelta().y();
            const int notches = wheelEighths_ / 120;
            wheelEighths_ -= notches * 120;
            if (notches != 0) emit zoomRequested(notches);
            return true;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}
