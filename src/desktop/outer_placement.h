#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>
#include <optional>

class QWidget;

// Places a top-level window by its outer edge, the window manager's frame
// included. A window manager reports its frame only after the window is
// mapped, so what was set before is set again, once, when the frame is first
// known; where no window manager draws frames, outer and client sizes are the
// same and nothing changes.
class OuterPlacement : public QObject {
public:
    // `outerSize` empty: the client size stays as it is.
    OuterPlacement(QWidget& window, QPoint outerTopLeft, std::optional<QSize> outerSize);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    QPoint outerTopLeft_;
    std::optional<QSize> outerSize_;
};
