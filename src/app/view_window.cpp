/*
 * Builds the main window around a picture that the core draws, and saves that picture on request.
 * Drawing reaches the screen through a change listener: the core reports a changed rectangle and
 * the picture widget repaints just that part. The constructor installs the listener and the
 * destructor removes it, since the view outlives the window. The child widgets belong to their Qt
 * parents and are deleted with them.
 */
#include "view_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QStandardPaths>

#include "error_report.h"
#include "picture_file.h"
#include "picture_widget.h"
#include "ui_fonts.h"

ViewWindow::ViewWindow(rotaxis::TDraw3D& view) : draw3d_(view) {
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
    Image = new PictureWidget(draw3d_.Image, Panel);
    Image->setObjectName("Image");
    Image->setGeometry(1, 1, 498, 498);

    MemoryImage = new QLabel(Panel);
    MemoryImage->setObjectName("MemoryImage");
    MemoryImage->setGeometry(1, 1, 498, 498);
    // Hidden explicitly, because otherwise it would appear with its parent and cover the picture
    // at the same place.
    MemoryImage->hide();

    // Marking the changed pixels for repainting shows them when events are
    // next processed; a line repaints only the pixels it touched.
    draw3d_.Image.SetChangeListener([this](const rotaxis::PixelRect& changed) {
        if (!changed.Empty()) Image->update(changed.x, changed.y, changed.width, changed.height);
    });

    auto* save = new QAction(QString::fromUtf8("Save picture as\u2026"), this);
    save->setObjectName("SavePictureAction");
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &ViewWindow::SavePictureAs);
    addAction(save);
    // With this policy Qt builds the context menu from the widget's actions, so adding the action
    // once serves both the menu and the shortcut.
    setContextMenuPolicy(Qt::ActionsContextMenu);

    setGeometry(311, 91, 500, 500);
    // Shown last, when the children and the listener are in place.
    show();
}

// The listener captures this window, so a later change to the picture would otherwise call into a
// destroyed object.
ViewWindow::~ViewWindow() { draw3d_.Image.SetChangeListener(nullptr); }

void ViewWindow::SetPictureSize(int W, int H) {
    Panel->resize(W, H);
    draw3d_.SetPictureSize(W, H);
    Image->resize(W, H);
    Image->show();
}

QString ViewWindow::SavePicture(const QString& path) const { return WritePicturePng(draw3d_.Image, path); }

void ViewWindow::SavePictureAs() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString path = QFileDialog::getSaveFileName(this, "Save picture as", QDir(pictures).filePath("rotaxis.png"),
                                                      "PNG pictures (*.png)");
    // An empty path means that the dialog was cancelled, which is not an error.
    if (path.isEmpty()) return;
    const QString problem = SavePicture(path);
    if (!problem.isEmpty()) ShowErrorBox(this, QString("Cannot save %1: %2").arg(QDir::toNativeSeparators(path), problem));
}

void ViewWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    QCoreApplication::quit();
}
