#include "window_hub.h"

#include <QAction>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>

#include "control_panel.h"
#include "matrices_window.h"
#include "rotaxis/engine/matrices_report.h"
#include "rotaxis/engine/presentation_scene.h"
#include "view_window.h"

using namespace rotaxis;

namespace {

// Shown, restored if it was minimized (a full screen stays full) and raised
// over the other windows: F2 and F5 find a window wherever it went.
void BringBack(QWidget& window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
}

}  // namespace

WindowHub::WindowHub(ControlPanel& panel, StartScene& scene, ViewWindow& viewWindow)
    : QObject(&panel), panel_(panel), scene_(scene), viewWindow_(viewWindow), fieldsView_(std::make_unique<TDraw3D>()) {
    const Picture& picture = viewWindow_.Drawing().Image;
    fieldsView_->SetPictureSize(picture.Width(), picture.Height());
    // Whatever changes the picture (a Start, a frame, exploring) shows a turn
    // of the fields as they are now.
    connect(&viewWindow_, &ViewWindow::pictureChanged, this, [this] { fieldsAhead_ = false; });
}

void WindowHub::FieldsChanged() {
    fieldsAhead_ = true;
    if (presentation_) presentation_->update();
}

PresentedScene WindowHub::SceneOnShow() {
    const CheckShown check{CheckAngle(), scene_.Method};
    if (!fieldsAhead_ || panel_.Runs().Running()) return {&viewWindow_.Drawing(), scene_.Shown, {}, check};
    // What a Start would refuse under strict input is not drawn either.
    if (panel_.Reading() == InputReading::Strict) {
        if (const std::string refused = RefusedByStrictInput(panel_.Texts()); !refused.empty())
            return {fieldsView_.get(), std::nullopt, QString::fromStdString(refused), check};
    }
    std::optional<TurnShown> fields = FieldsScene(panel_.TextsToRead(), scene_, *fieldsView_);
    // Without M, or faulted, the turn's own legend says why.
    const QString legend = fields && fields->M ? QString::fromStdString(FieldsSceneLegend()) : QString();
    return {fieldsView_.get(), std::move(fields), legend, check};
}

WindowHub::~WindowHub() = default;

void WindowHub::ShowMatrices() {
    if (!matrices_) {
        matrices_ = std::make_unique<MatricesWindow>();
        matrices_->SetHandAngle(checkAngle_);
        ShowAxisMethod();
        connect(matrices_.get(), &MatricesWindow::choicesChanged, this, [this] {
            // The check box decides how every later turn finds its angles.
            scene_.Method = matrices_->UsesAtan2() ? AxisMethod::Atan2 : AxisMethod::Classic;
            UpdateMatrices();
            FollowCheckAngle();
        });
    }
    BringBack(*matrices_);
    UpdateMatrices();
}

void WindowHub::ShowAxisMethod() {
    if (matrices_) matrices_->ShowAxisMethod(scene_.Method);
}

void WindowHub::ShowPresentation() {
    if (!presentation_) {
        presentation_ = std::make_unique<PresentationWindow>([this] { return SceneOnShow(); });
        presentation_->SetDescription(description_);
        presentation_->SetHandoutCaptionSource([this](const QString& shown) {
            QStringList lines;
            for (const std::string& line : HandoutCaption(panel_.TextsToRead(), scene_.Method,
                                                          description_.toStdString(), shown.toStdString()))
                lines << QString::fromStdString(line);
            return lines;
        });
        // The decomposition turns the axis of the fields by the Matrices
        // window's hand-check angle, found by its method.
        presentation_->SetDecompositionSource([this] {
            const double degrees = matrices_ ? matrices_->HandAngleDegrees() : kDefaultHandAngleDegrees;
            return MakeDecompositionShow(panel_.TextsToRead(), degrees, scene_.Method);
        });
        // The keys of the turn and the view work in full screen too.
        const char* const shared[] = {"ShowMatricesAction", "PauseAction",    "StepForwardAction", "StepBackAction",
                                      "FinishedAction",     "TurnLeftAction", "TurnRightAction",   "TurnUpAction",
                                      "TurnDownAction",     "ZoomInAction",   "ZoomOutAction",     "HomeAction",
                                      "FitAction"};
        auto* separator = new QAction(presentation_.get());
        separator->setSeparator(true);
        presentation_->addAction(separator);
        for (const char* name : shared) presentation_->addAction(viewWindow_.findChild<QAction*>(name));
        connect(presentation_.get(), &PresentationWindow::startRequested, &panel_, &ControlPanel::StartTurn);
        connect(presentation_.get(), &PresentationWindow::orbitRequested, &viewWindow_, &ViewWindow::orbitRequested);
        connect(presentation_.get(), &PresentationWindow::zoomRequested, &viewWindow_, &ViewWindow::zoomRequested);
        connect(&viewWindow_, &ViewWindow::pictureChanged, presentation_.get(), qOverload<>(&QWidget::update));
        for (const EditField& field : kEditFields) {
            connect(panel_.Edit(field.field), &QLineEdit::textChanged, presentation_.get(),
                    qOverload<>(&QWidget::update));
        }
        ApplyLook();
        FollowCheckAngle();
        // Centred on the screen, and with room for a frame on a small one: a
        // window manager's own first place could leave the legend below the
        // screen's edge.
        const QRect screen = presentation_->screen()->availableGeometry();
        const QSize size = presentation_->size().boundedTo(screen.size() * 9 / 10);
        presentation_->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, screen));
    }
    BringBack(*presentation_);
}

double WindowHub::CheckAngle() const { return matrices_ ? matrices_->HandAngleDegrees() : checkAngle_; }

PresentationLook WindowHub::Look() const { return presentation_ ? presentation_->Look() : look_; }

void WindowHub::SetLessonChoices(double checkAngle, const PresentationLook& look, const std::string& description) {
    checkAngle_ = checkAngle;
    look_ = look;
    description_ = QString::fromStdString(description);
    if (matrices_) {
        matrices_->SetHandAngle(checkAngle);
        UpdateMatrices();
    }
    if (presentation_) {
        ApplyLook();
        presentation_->SetDescription(description_);
    }
    FollowCheckAngle();
}

void WindowHub::FollowCheckAngle() {
    if (!presentation_) return;
    // A check by another angle than one step is worth seeing, once it is
    // chosen; A hides it again.
    const double angle = CheckAngle();
    if (angle != followedAngle_ && angle != kDefaultHandAngleDegrees) presentation_->ShowTurnedBox(true);
    followedAngle_ = angle;
    presentation_->update();
}

// Through the Presentation's own menu, as a teacher would choose.
void WindowHub::ApplyLook() {
    presentation_->findChild<QAction*>(QString("LineWidth%1Action").arg(look_.lineWidth))->trigger();
    presentation_->findChild<QAction*>("LabelsAction")->setChecked(look_.labels);
    presentation_->findChild<QAction*>("TraceAction")->setChecked(look_.trace);
    presentation_
        ->findChild<QAction*>(look_.palette == PresentationLook::Palette::Program ? "ProgramPaletteAction"
                                                                                  : "ColourBlindPaletteAction")
        ->trigger();
}

void WindowHub::RememberFault(const FaultReport& fault) {
    lastFault_ = QString::fromStdString(LastFaultOf(fault));
    UpdateMatrices();
}

void WindowHub::UpdateMatrices() {
    if (!matrices_ || !matrices_->isVisible()) return;
    matrices_->ShowReport(
        MakeMatricesReport(panel_.Texts(), matrices_->HandAngleDegrees(), scene_.Method, panel_.Reading()), lastFault_);
}
