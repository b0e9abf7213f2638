#pragma once

#include <QObject>
#include <QPoint>

// The mouse's part in exploring the view, for any window that shows the
// scene: dragging with the left button turns the view so that the scene
// follows the hand, and the wheel zooms. Watches the window it is made for
// (and what its children pass on) and only asks; the control panel does it.
class MouseExploring : public QObject {
    Q_OBJECT

public:
    explicit MouseExploring(QWidget& window);

signals:
    void orbitRequested(double dAlfa, double dBeta);
    void zoomRequested(int notches);  // positive: in

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    // Where the left button went down, or the drag last turned the view.
    QPoint dragFrom_;
    bool pressed_ = false;
    bool dragging_ = false;
    int wheelEighths_ = 0;
};
