#pragma once

#include <QDialog>

class QPlainTextEdit;
class SessionModel;

// "About this lesson…": the lesson's description as plain text, to read and
// to edit; OK makes the text the session's description.
class AboutLessonDialog : public QDialog {
    Q_OBJECT

public:
    AboutLessonDialog(SessionModel& model, QWidget* parent);

    QPlainTextEdit* Description() const { return description_; }

private slots:
    void TakeDescription();

private:
    void SetupControls();

    SessionModel& model_;
    QPlainTextEdit* description_ = nullptr;
    QString shown_;  // the description as the dialog opened on it
};
