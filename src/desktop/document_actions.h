#pragma once

#include <QObject>
#include <QString>

#include "rotaxis/engine/lesson.h"
#include "rotaxis/engine/worksheet.h"

class QWidget;
class SessionModel;

// What the teacher keeps and brings back: lessons (every field and every
// choice of the session), the examples, and the turn as an animated GIF.
// The dialogs open over the given window; a failure shows in the error box.
class DocumentActions : public QObject {
    Q_OBJECT

public:
    DocumentActions(SessionModel& model, QWidget& dialogParent);

    // Opens a lesson file; a bad one changes nothing and shows why.
    void OpenLessonFile(const QString& path);
    // Opens one of the examples built into the program.
    void OpenExample(const QString& resource);
    void OpenLesson();
    void SaveLessonAs();
    // Writes the session's lesson; returns what went wrong, or an empty text.
    QString SaveLesson(const QString& path);
    // The turn of the fields as they read, as an animated GIF, replayed on a
    // picture of its own: the picture itself, or the presentation's drawing
    // of each frame in the lesson's look, as the dialog's file type says.
    void SaveAnimationAs();
    // Writes the animation; returns what went wrong, or an empty text.
    enum class AnimationStyle { Picture, Presentation };
    QString SaveAnimation(const QString& path, AnimationStyle style = AnimationStyle::Picture);

    // The worksheet of the practice, or of the lesson, on the paper and as
    // the sheet or the key that the dialog's file type says.
    void SaveWorksheetAs();
    // Writes it; returns what went wrong, or an empty text.
    QString SaveWorksheet(const QString& path, const rotaxis::WorksheetChoice& choice);

private:
    void OpenReading(const rotaxis::LessonReading& reading, const QString& path);

    SessionModel& model_;
    QWidget& dialogParent_;
};
