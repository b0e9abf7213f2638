#pragma once

#include <QWidget>

#include "rotaxis/engine/matrices_report.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class SessionModel;

// The Matrices window: how the turn is composed from the session's fields as
// they read, a turn by the session's check angle for checking a hand
// calculation, the opt-in atan2 method, and why the latest fault arose. It
// never opens an error box. Its numbers have 6 decimals unless "Full
// precision" is ticked; Ctrl+wheel, Ctrl++ and Ctrl+- enlarge and shrink the
// text.
class MatricesWindow : public QWidget {
    Q_OBJECT

public:
    explicit MatricesWindow(SessionModel& model);

    // 6 decimals, or in full with "Full precision".
    rotaxis::Rounding NumberRounding() const;
    QString Text() const;
    QString Latex() const { return latex_; }

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    // Brings the text up to date, if the window is shown.
    void ShowReport();
    // The check angle and the method as the session has them.
    void ShowChoices();
    void TakeAngle(const QString& text);
    void TakeAxisMethod(bool atan2);
    void CopyAll();
    void CopyLatex();

private:
    void SetupControls();

    SessionModel& model_;
    QLineEdit* angle_ = nullptr;
    QCheckBox* atan2_ = nullptr;
    QCheckBox* fullPrecision_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    QString latex_;
};
