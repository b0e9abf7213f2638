#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "error_report.h"
#include "rotaxis/types.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTimer;
class ViewWindow;

// The control panel: the fields of the box, the axis, the view and the
// visible window, the speed track bar, Start and Exit. It owns the view
// window and the scene that every Start works on, nested Starts included.
class TControl_Panel : public QWidget {
    Q_OBJECT

public:
    // A Start clicked while this many runs are nested is ignored.
    static constexpr int kMaxNestedRuns = 16;

    explicit TControl_Panel(QWidget* parent = nullptr);
    ~TControl_Panel() override;

    ViewWindow* Draw3D() const { return draw3d_.get(); }

    // Where the faults of the handlers go; the standard error box unless
    // replaced.
    void SetErrorReporter(ErrorReporter reporter) { reporter_ = std::move(reporter); }

    // The Start action: reads the fields, draws the static scene, then turns
    // the box once about PQ, one step per timer tick, keeping every eighth
    // position. Raises rotaxis::FloatingPointFault where the input faults.
    void Movies();
    // Stores the visible window from the scale fields and shows the top that
    // gives both picture axes the same scale. May raise a fault.
    void SetY2();
    // The visible window into the view, the angles into Alfa and Beta.
    void Setting();
    // Hides the view window and ends the process with exit code 0 at once.
    [[noreturn]] void Exit();
    // Every tick: the next interval from the track bar, and the tick noted.
    void Timer1Timer();

    // The scene shared by every Start.
    rotaxis::TBox Box{};
    rotaxis::TBox NewBox{};
    double Alfa = 0;
    double Beta = 0;
    rotaxis::TPoint3D P{};
    rotaxis::TPoint3D Q{};
    bool TimerTicked = false;

    QLineEdit *EditA1, *EditA2, *EditA3, *EditB1, *EditB2, *EditB3, *EditC1, *EditC2, *EditC3, *EditD1, *EditD2,
        *EditD3;
    QLineEdit *EditAc1, *EditAc2, *EditAc3, *EditBc1, *EditBc2, *EditBc3, *EditCc1, *EditCc2, *EditCc3, *EditDc1,
        *EditDc2, *EditDc3;
    QLineEdit *EditAlfa, *EditBeta, *EditX1, *EditX2, *EditY1, *EditY2;
    QLineEdit *EditP1, *EditP2, *EditP3, *EditQ1, *EditQ2, *EditQ3;
    QPushButton *Start_Button, *Exit_Button;
    QSlider* TrackBar1;
    QTimer* Timer1;

signals:
    // A frame of the turn is about to wait for its tick (frames 1 to 100).
    void frameWaiting(int frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetupControls();
    void SetDraw3D();
    void ReadBox(rotaxis::TBox& box);
    void WaitTick();
    void FitOuterSize();
    template <typename Handler>
    void ReportFaults(Handler&& handler);

    std::unique_ptr<ViewWindow> draw3d_;
    ErrorReporter reporter_;
    int nestedRuns_ = 0;
};
