#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "rotaxis/engine/fault_explanation.h"
#include "rotaxis/engine/presentation_look.h"
#include "rotaxis/start_scene.h"

class ControlPanel;
class MatricesWindow;
class PresentationWindow;
class ViewWindow;

// The windows beside the panel and the view: the Matrices window (F2) and
// the Presentation (F5), opened from either window, created the first time
// and kept with their choices while the program runs.
class WindowHub : public QObject {
    Q_OBJECT

public:
    WindowHub(ControlPanel& panel, rotaxis::StartScene& scene, ViewWindow& viewWindow);
    ~WindowHub() override;

    // Created at first, shown, restored and raised, and brought up to date.
    void ShowMatrices();
    MatricesWindow* Matrices() const { return matrices_.get(); }
    // Created at first, with the view window's keys for the turn and the
    // view, and shown, restored and raised.
    void ShowPresentation();
    PresentationWindow* Presentation() const { return presentation_.get(); }

    // Brings the Matrices window up to date with the fields, if it is shown;
    // the panel calls it at every change of a field.
    void UpdateMatrices();
    // Why the latest fault arose, for the Matrices window.
    void RememberFault(const FaultReport& fault);
    // The scene's way of finding the axis angles changed elsewhere (a lesson):
    // the Matrices window's check box follows.
    void ShowAxisMethod();

    // The check angle and the Presentation's look that a lesson keeps: the
    // windows' own once they exist, until then the latest lesson's.
    double CheckAngle() const;
    PresentationLook Look() const;
    void SetLessonChoices(double checkAngle, const PresentationLook& look);

private:
    void ApplyLook();

    ControlPanel& panel_;
    rotaxis::StartScene& scene_;
    ViewWindow& viewWindow_;
    std::unique_ptr<MatricesWindow> matrices_;
    std::unique_ptr<PresentationWindow> presentation_;
    QString lastFault_;
    double checkAngle_ = 3.6;
    PresentationLook look_;
};
