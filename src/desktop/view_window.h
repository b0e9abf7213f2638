#pragma once

#include <QWidget>

class QFrame;
class PictureWidget;
class SessionActions;
class SessionModel;

// The 3-D view window: a panel holding the session's picture, its caption
// and the context menu of the session's actions for the view. It repaints
// whatever part of the picture changes, explores the view with the mouse,
// and does itself what only it can: saving the picture, asking the eye's
// distance.
class ViewWindow : public QWidget {
    Q_OBJECT

public:
    explicit ViewWindow(SessionModel& model);

    SessionActions& Actions() const { return *actions_; }

    // Writes the picture as it stands to a PNG file. Returns why it could
    // not, or an empty text.
    QString SavePicture(const QString& path) const;

public slots:
    // Asks where, with rotaxis.png in the pictures folder offered, and saves;
    // a failure shows an error box with the reason.
    void SavePictureAs();
    // The caption, with the step on show while a turn is paused or stepped
    // through after it ended, and what a screen reader says of the picture.
    void ShowCaption();

signals:
    // An action of the menu that another part of the desktop does: a
    // lesson, the animation, the Matrices and Presentation windows.
    void frontEndRequested(const QString& id);
    // One of the examples of the menu.
    void exampleChosen(const QString& path);

protected:
    // The view window is the main window: closing it ends the program, once
    // the turns under way have played.
    void closeEvent(QCloseEvent* event) override;
    // Y2 follows the window's shape.
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetupControls();
    void SetupActions();
    void DoFrontEndAction(const QString& id);
    void AskEyeDistance();
    void ShowPictureChange(const QRect& area);

    SessionModel& model_;
    QFrame* panel_ = nullptr;
    PictureWidget* image_ = nullptr;
    SessionActions* actions_ = nullptr;
};
