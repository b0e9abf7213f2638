#pragma once

#include <QWidget>

#include "rotaxis/engine/matrices_report.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// The Matrices window: how the turn is composed from the fields as they read,
// a turn by a chosen angle for checking a hand calculation, the opt-in atan2
// method, and why the latest fault arose. It never opens an error box. Its
// numbers have 6 decimals unless "Full precision" is ticked; Ctrl+wheel,
// Ctrl++ and Ctrl+- enlarge and shrink the text.
class MatricesWindow : public QWidget {
    Q_OBJECT

public:
    MatricesWindow();
    ~MatricesWindow() override;

    void ShowReport(const MatricesReport& report, const QString& lastFault);
    // The angle of the hand check, degrees; 3.6 until changed.
    double HandAngleDegrees() const;
    // As a lesson sets it; the report is brought up to date by the caller.
    void SetHandAngle(double degrees);
    bool UsesAtan2() const;
    // 6 decimals, or in full with "Full precision".
    Rounding NumberRounding() const;
    // Ticks the check box as the scene finds its angles.
    void ShowAxisMethod(rotaxis::AxisMethod method);
    QString Text() const;
    QString Latex() const { return latex_; }

signals:
    // The angle of the hand check, the method or the precision changed.
    void choicesChanged();

private:
    void SetupControls();
    void CopyAll();
    void CopyLatex();

    QLineEdit* angle_ = nullptr;
    QCheckBox* atan2_ = nullptr;
    QCheckBox* fullPrecision_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    QString latex_;
};
