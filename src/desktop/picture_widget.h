#pragma once

#include <QWidget>

namespace rotaxis {
class Picture;
}

// Shows a core picture as it stands, without copying it.
class PictureWidget : public QWidget {
    Q_OBJECT

public:
    PictureWidget(const rotaxis::Picture& picture, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const rotaxis::Picture& picture_;
};
