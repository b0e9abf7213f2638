#pragma once

#include <QObject>
#include <QString>

class ControlPanel;
class ViewWindow;

// What the teacher keeps and brings back: lessons (every field, the speed
// and the scene's settings), the examples, a reset to the initial values,
// and the turn as an animated GIF. The dialogs open over the view window; a
// failure shows in the panel's error box.
class DocumentActions : public QObject {
    Q_OBJECT

public:
    DocumentActions(ControlPanel& panel, ViewWindow& viewWindow);

    // Opens a lesson file; a bad one changes nothing and shows why.
    void OpenLessonFile(const QString& path);
    void OpenLesson();
    void SaveLessonAs();
    // Every field, the speed and the scene's settings as at start-up.
    void ResetLesson();
    // The turn of the fields as they read, as an animated GIF, replayed on a
    // picture of its own: the picture itself, or the presentation's drawing
    // of each frame in the lesson's look, as the dialog's file type says.
    void SaveAnimationAs();
    // Writes the animation; returns what went wrong, or an empty text.
    enum class AnimationStyle { Picture, Presentation };
    QString SaveAnimation(const QString& path, AnimationStyle style = AnimationStyle::Picture);

private:
    ControlPanel& panel_;
    ViewWindow& viewWindow_;
};
