#pragma once

#include <QObject>

class SessionModel;
class QWidget;

// The mouse's part in exploring the view, for any window that shows the
// scene: the left button's press, moves and release, and the wheel, handed
// to the session, which turns the view so that the scene follows the hand
// and zooms. Watches the window it is made for (and what its children pass
// on).
class MouseExploring : public QObject {
    Q_OBJECT

public:
    MouseExploring(QWidget& window, SessionModel& model);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    SessionModel& model_;
};
