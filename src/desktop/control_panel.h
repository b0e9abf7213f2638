#pragma once

#include <QWidget>
#include <array>

#include "rotaxis/engine/fields.h"

class QLineEdit;
class QSlider;
class SessionModel;

// The control panel: the fields of the box, the axis, the view and the
// visible window, the speed track bar, Start and Exit. Its fields and its
// track bar show the session's and write to it.
class ControlPanel : public QWidget {
    Q_OBJECT

public:
    explicit ControlPanel(SessionModel& model);

    QLineEdit* Edit(rotaxis::Field field) const { return edits_[static_cast<size_t>(field)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // A text typed, or set, in a field.
    void TakeText(rotaxis::Field field, const QString& text);
    void ShowTexts();
    void ShowChoices();
    void Start();
    // Ends the program at once.
    void Exit();
    void ReleaseButtonsLeftDown();

private:
    void SetupControls();
    // Under strict input, a field that is not a number gets a red frame and
    // says why to a screen reader; otherwise, and once it holds a number,
    // it looks as it always does.
    void MarkIfNotANumber(rotaxis::Field field);
    void MarkEveryField();

    SessionModel& model_;
    std::array<QLineEdit*, rotaxis::kFieldCount> edits_{};
    QSlider* speed_ = nullptr;
    // While the panel shows the session's texts and speed, their changes are
    // not new input.
    bool showing_ = false;
};
