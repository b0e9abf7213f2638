#include "run_controller.h"

#include <QApplication>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "error_report.h"
#include "rotaxis/engine/view_texts.h"
#include "view_window.h"

using namespace rotaxis;

RunController::RunController(TDraw3D& view, StartScene& scene, ViewWindow& window, const QSlider& speed,
                             FieldSource fields, QObject* parent)
    : QObject(parent),
      view_(view),
      scene_(scene),
      window_(window),
      speed_(speed),
      fields_(std::move(fields)),
      clock_(new QTimer(this)),
      player_(view, scene, this) {
    // A precise timer: coarse ones may slip by up to 5 %.
    clock_->setObjectName("Timer1");
    clock_->setTimerType(Qt::PreciseTimer);
    clock_->setInterval(kFirstTickMilliseconds);
    connect(clock_, &QTimer::timeout, this, &RunController::Tick);
    clock_->start();
}

void RunController::Start() {
    ReplayIfPending();
    const FieldTexts texts = fields_();
    try {
        ReadSetting(texts, view_, scene_);
        window_.setVisible(true);
        player_.Begin([&texts](StartScene& scene) { ReadBox(texts, scene); });
    } catch (...) {
        RunEnded();
        throw;
    }
}

void RunController::Tick() {
    // Setting an interval restarts the period, so only a change is set.
    const int interval = TickIntervalMilliseconds(speed_.value());
    if (clock_->interval() != interval) clock_->setInterval(interval);
    // A dialog or a menu holds the turn while it is open.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() || ReplayIfPending()) return;
    RunReported([this] { player_.Tick(); });
}

template <typename Step>
void RunController::RunReported(Step&& step) {
    try {
        step();
    } catch (const std::exception& failure) {
        RunEnded();
        emit runFailed(ReportOf(failure));
    }
}

void RunController::FrameWaiting(int frame) {
    UpdateCaption();
    window_.DescribePicture(QString::fromStdString(PictureStepDescription(frame - 1)));
    emit frameWaiting(frame);
}

void RunController::RunEnded() {
    shownFrame_ = kFrameCount + 1;
    UpdateCaption();
    window_.DescribePicture(kPictureFinished);
    if (quitWhenDone_ && !player_.Running()) QApplication::quit();
}

int RunController::StepShown() const {
    if (player_.Running()) return player_.WaitingFrame() - 1;
    return shownFrame_ == 0 ? 0 : shownFrame_ - 1;
}

void RunController::TogglePause() {
    if (quitWhenDone_) return;
    player_.TogglePause();
    UpdateCaption();
}

void RunController::StepBy(int steps) {
    if (player_.Running()) {
        ReplayIfPending();
        RunReported([&] { player_.StepBy(steps); });
        return;
    }
    if (shownFrame_ == 0) return;  // no turn yet
    const int frame = std::clamp(shownFrame_ + steps, 1, kFrameCount + 1);
    if (frame != shownFrame_) DrawWithoutWaiting(frame);
}

void RunController::ShowFinished() {
    if (!player_.Running() && shownFrame_ != 0 && shownFrame_ != kFrameCount + 1) DrawWithoutWaiting(kFrameCount + 1);
}

void RunController::ShowExplored() {
    if (!player_.Running()) {
        DrawWithoutWaiting(kFrameCount + 1);
        return;
    }
    // The running turn replays in the new view, if the view can be built.
    try {
        TDraw3D scratch;
        StartScene scene = scene_;
        ReadSetting(fields_(), scratch, scene);
        scratch.SetPictureSize(view_.Image.Width(), view_.Image.Height());
        SetUpView(scratch, scene);
    } catch (const FloatingPointFault&) {
        return;
    }
    ReadSetting(fields_(), view_, scene_);
    if (std::exchange(replayPending_, true)) return;
    QTimer::singleShot(0, this, &RunController::ReplayIfPending);
}

void RunController::ShowNewFields() {
    if (!player_.Running() && shownFrame_ != 0) DrawWithoutWaiting(kFrameCount + 1);
}

bool RunController::ReplayIfPending() {
    if (!std::exchange(replayPending_, false) || !player_.Running()) return false;
    RunReported([this] { player_.ReplayInNewView(); });
    return true;
}

void RunController::DrawWithoutWaiting(int endAt) {
    shownFrame_ = endAt;
    QString description = QString::fromStdString(endAt > kFrameCount ? std::string(kPictureFinished)
                                                                       : PictureStepDescription(endAt - 1));
    try {
        PlayFieldsWithoutWaiting(fields_(), view_, scene_, endAt);
    } catch (const FloatingPointFault& fault) {
        // The picture shows what a Start would leave at this fault; the next
        // Start shows the error box.
        description = ErrorBoxText(QString::fromUtf8(fault.what()));
    }
    UpdateCaption();
    window_.DescribePicture(description);
}

void RunController::QuitWhenDone() {
    if (!player_.Running()) {
        QApplication::quit();
        return;
    }
    // The closed view is gone; the runs play their frames out unseen, and
    // nothing can start or pause them any more. The other windows stay until
    // then, so that Exit can still end the program at once.
    quitWhenDone_ = true;
    player_.ResumeAll();
}

void RunController::UpdateCaption() {
    const bool paused = player_.Paused();
    const bool stepping = !player_.Running() && shownFrame_ >= 1 && shownFrame_ <= kFrameCount;
    window_.ShowCaption(paused || stepping ? std::optional(StepShown()) : std::nullopt, paused);
}
