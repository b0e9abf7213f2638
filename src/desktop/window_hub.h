#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "presentation_window.h"
#include "rotaxis/engine/fault_explanation.h"
#include "rotaxis/engine/presentation_look.h"
#include "rotaxis/start_scene.h"

class ControlPanel;
class MatricesWindow;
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

    // The fields changed by typing, a lesson, an example or Reset: until the
    // picture changes again, the Presentation shows the scene of the fields
    // whenever no turn is under way.
    void FieldsChanged();
    // What the Presentation shows when no decomposition plays.
    PresentedScene SceneOnShow();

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
    void SetLessonChoices(double checkAngle, const PresentationLook& look, const std::string& description);

private:
    void ApplyLook();
    // The Presentation shows the box turned by a newly chosen check angle.
    void FollowCheckAngle();

    ControlPanel& panel_;
    rotaxis::StartScene& scene_;
    ViewWindow& viewWindow_;
    std::unique_ptr<MatricesWindow> matrices_;
    std::unique_ptr<PresentationWindow> presentation_;
    // The view that the scene of the fields is drawn in, with a picture of
    // its own.
    std::unique_ptr<rotaxis::TDraw3D> fieldsView_;
    bool fieldsAhead_ = true;
    QString lastFault_;
    double checkAngle_ = kDefaultHandAngleDegrees;
    // The check angle when the Presentation last looked.
    double followedAngle_ = kDefaultHandAngleDegrees;
    PresentationLook look_;
    QString description_;  // of the lesson last opened
};
