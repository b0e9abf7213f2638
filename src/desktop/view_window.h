#pragma once

#include <QWidget>
#include <optional>

#include "rotaxis/draw3d.h"
#include "rotaxis/start_scene.h"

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

    // The view whose picture the window shows.
    rotaxis::TDraw3D& Drawing() { return draw3d_; }

    // Sizes the panel, the picture control and a fresh white picture to W x H;
    // neither follows the window's size afterwards.
    void SetPictureSize(int W, int H);

    // Writes the picture as it stands to a PNG file. Returns why it could
    // not, or an empty text.
    QString SavePicture(const QString& path) const;
    // Asks where, with rotaxis.png in the pictures folder offered, and saves;
    // a failure shows an error box with the reason.
    void SavePictureAs();
    // What a screen reader says of the picture: the step, "finished", or a
    // fault's message.
    void DescribePicture(const QString& description);
    // Checks the projection kind in the context menu.
    void ShowProjection(rotaxis::Projection kind);
    // Ticks "Check what is typed" in the context menu, or not.
    void ShowStrictInput(bool on);
    // The caption, with the step on show while a turn is paused or stepped
    // through after it ended.
    void ShowCaption(std::optional<int> step, bool paused);

signals:
    // What the user asks of the view with the mouse, the keys and the context
    // menu; the control panel hands each to the helper that does it.
    void orbitRequested(double dAlfa, double dBeta);
    void zoomRequested(int notches);  // positive: in
    void homeRequested();
    void fitRequested();
    void startOrPauseRequested();
    void stepRequested(int steps);  // +1 forward, -1 back
    void finishedRequested();
    void projectionChosen(rotaxis::Projection kind);
    void eyeDistanceRequested();
    void saveAnimationRequested();
    void saveLessonRequested();
    void openLessonRequested();
    void lessonChosen(const QString& path);  // one of the examples
    void resetRequested();
    void aboutLessonRequested();
    void strictInputToggled(bool on);
    void matricesRequested();
    void presentationRequested();
    // Pixels of the picture changed; they show when events are next processed.
    void pictureChanged();
    // The window is closing: the program ends, once the running turns are done.
    void closing();

protected:
    // The view window is the main window: closing it ends the program, once
    // the turns under way have played (the run controller sees to it).
    void closeEvent(QCloseEvent* event) override;

private:
    void SetupActions();

    QFrame* panel_ = nullptr;
    PictureWidget* image_ = nullptr;
    rotaxis::TDraw3D& draw3d_;
};
