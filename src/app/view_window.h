#pragma once

#include <QWidget>

#include "rotaxis/draw3d.h"

class QFrame;
class QLabel;
class PictureWidget;

// The 3-D view window: a panel holding the picture. The view's state and its
// drawing live in the core; this window only shows the picture and repaints
// whatever part of it changes.
class ViewWindow : public QWidget {
    Q_OBJECT

public:
    // Shows the picture of `view`, which must outlive the window.
    explicit ViewWindow(rotaxis::TDraw3D& view);
    ~ViewWindow() override;

    rotaxis::TDraw3D& Draw3D() { return draw3d_; }

    // Sizes the panel, the picture control and a fresh white picture to W x H;
    // neither follows the window's size afterwards.
    void SetPictureSize(int W, int H);

    // Writes the picture as it stands to a PNG file. Returns why it could
    // not, or an empty text.
    QString SavePicture(const QString& path) const;
    // Asks where, with rotaxis.png in the pictures folder offered, and saves;
    // a failure shows an error box with the reason.
    void SavePictureAs();

    QFrame* Panel = nullptr;
    PictureWidget* Image = nullptr;
    QLabel* MemoryImage = nullptr;

protected:
    // The view window is the main window: closing it ends the program.
    void closeEvent(QCloseEvent* event) override;

private:
    rotaxis::TDraw3D& draw3d_;
};
