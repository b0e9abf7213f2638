#include "view_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>

#include "picture_widget.h"
#include "ui_fonts.h"

ViewWindow::ViewWindow() : draw3d_(std::make_unique<rotaxis::TDraw3D>()) {
    setObjectName("Draw3D");
    setWindowTitle("3-D View Window ");
    setFont(SansSerifFont(10));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    Panel = new QFrame(this);
    Panel->setObjectName("Panel");
    Panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel->setGeometry(0, 0, 500, 500);

    // The picture sits one pixel inside the panel's bevel, so the panel shows
    // its columns and rows 0 to 498.
    Image = new PictureWidget(draw3d_->Image, Panel);
    Image->setObjectName("Image");
    Image->setGeometry(1, 1, 498, 498);

    MemoryImage = new QLabel(Panel);
    MemoryImage->setObjectName("MemoryImage");
    MemoryImage->setGeometry(1, 1, 498, 498);
    MemoryImage->hide();

    draw3d_->Image.Canvas.SetChangeListener([this](const rotaxis::PixelRect& changed) {
        if (!changed.Empty()) Image->update(changed.x, changed.y, changed.width, changed.height);
    });

    setGeometry(311, 91, 500, 500);
    show();
}

ViewWindow::~ViewWindow() { draw3d_->Image.Canvas.SetChangeListener(nullptr); }

void ViewWindow::SetPictureSize(int W, int H) {
    Panel->resize(W, H);
    draw3d_->SetPictureSize(W, H);
    Image->resize(W, H);
    Image->show();
    Image->update();
}

void ViewWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    QCoreApplication::quit();
}
