/*
 * Watches a window's events and hands the left button's press, drag and release, and the wheel, to
 * the session model. Button events then go on to the window as usual, while wheel events end here.
 */
#include "mouse_exploring.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "session_model.h"

// As a child of the window, the filter is deleted with it, so window_ stays valid as long as
// events arrive.
MouseExploring::MouseExploring(QWidget& window, SessionModel& model)
    : QObject(&window), window_(window), model_(model) {
    window.installEventFilter(this);
}

bool MouseExploring::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() == Qt::LeftButton) model_.PointerDown(press->position().toPoint());
            break;
        }
        case QEvent::MouseMove: {
            const auto* move = static_cast<QMouseEvent*>(event);
            // A move has no button of its own: button() is NoButton then, so the held set,
            // buttons(), is tested.
            if (move->buttons() & Qt::LeftButton) model_.PointerMove(move->position().toPoint());
            break;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) model_.PointerUp();
            break;
        case QEvent::Wheel:
            event->accept();
            // The first turn of the wheel over an inactive window activates
            // it, as the first click does, and zooms nothing.
            if (!window_.isActiveWindow()) {
                window_.activateWindow();
                return true;
            }
            model_.Wheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
            return true;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}
