/*
 * Joins the session to Qt: timer ticks and pointer input go in as calls, and the session's change
 * bits and picture areas come back out as signals. Faults that the calls return pass through
 * Report to a reporter that can be replaced. Triggers, pointer moves and the wheel may also leave
 * a replay pending, which ReportAndReplay posts to the event loop instead of running at once.
 */
#include "session_model.h"

#include <QApplication>
#include <QTimer>
#include <utility>

#include "rotaxis/animation.h"

using namespace rotaxis;

SessionModel::SessionModel(QObject* parent) : QObject(parent), clock_(new QTimer(this)) {
    reporter_ = [](const QString& message) { ShowErrorBox(nullptr, message); };
    session_.AddObserver(this);
    // A precise timer: coarse ones may slip by up to 5 %.
    clock_->setObjectName("Timer1");
    clock_->setTimerType(Qt::PreciseTimer);
    clock_->setInterval(kFirstTickMilliseconds);
    connect(clock_, &QTimer::timeout, this, &SessionModel::Tick);
    clock_->start();
}

SessionModel::~SessionModel() { session_.RemoveObserver(this); }

void SessionModel::Report(const FaultReport& fault) const {
    // A report without a failure is dropped here, so callers can pass on each result untested.
    if (fault.failed) reporter_(QString::fromStdString(fault.message));
}

void SessionModel::Tick() {
    // Setting an interval restarts the period, so only a change is set.
    const int interval = session_.TickInterval();
    if (clock_->interval() != interval) clock_->setInterval(interval);
    // A dialog or a menu holds the turn while it is open.
    const bool held = QApplication::activeModalWidget() || QApplication::activePopupWidget();
    // The session gets the tick even while the turn is held, with the flag to tell it so.
    Report(session_.Tick(held));
}

void SessionModel::Trigger(std::string_view id) {
    FaultReport fault;
    session_.Trigger(id, &fault);
    ReportAndReplay(fault);
}

void SessionModel::Start() { Report(session_.Start()); }

void SessionModel::LeaveScaleField() { Report(session_.LeaveScaleField()); }

void SessionModel::OpenLesson(const Lesson& lesson) { Report(session_.OpenLesson(lesson)); }

void SessionModel::PointerDown(QPointF at) { session_.PointerDown(at.x(), at.y()); }

void SessionModel::PointerMove(QPointF at) { ReportAndReplay(session_.PointerMove(at.x(), at.y())); }

void SessionModel::PointerUp() { session_.PointerUp(); }

void SessionModel::Wheel(double eighths) { ReportAndReplay(session_.WheelEighths(eighths)); }

// The || stops early when no replay is pending, so replayPosted_ is set only when a timer is
// posted with it. If three moves come before the event loop is free, the first posts the replay
// and the other two return.
void SessionModel::ReportAndReplay(const FaultReport& fault) {
    Report(fault);
    // A drag's moves come one after another: the turn replays once, after
    // the last of them.
    if (!session_.ReplayPending() || std::exchange(replayPosted_, true)) return;
    QTimer::singleShot(0, this, &SessionModel::ReplayIfPending);
}

void SessionModel::ReplayIfPending() {
    // Cleared before the call, so that a replay asked for while the session or the reporter runs
    // can be posted again.
    replayPosted_ = false;
    Report(session_.ReplayIfPending());
}

// The bits are tested one by one, so one call can emit several signals, in this order:
// kFieldsChanged with kActionsChanged gives fieldsChanged, then actionsChanged.
void SessionModel::SessionChanged(unsigned changes) {
    if (changes & kFieldsChanged) emit fieldsChanged();
    if (changes & kCaptionChanged) emit captionChanged();
    if (changes & kFaultChanged) emit faultChanged();
    if (changes & kChoicesChanged) emit choicesChanged();
    if (changes & kPresentationChanged) emit presentationChanged();
    if (changes & kActionsChanged) emit actionsChanged();
    if (changes & kPracticeChanged) emit practiceChanged();
    // The bit carries no number, so the frame is read from the session as the signal goes out.
    if (changes & kFrameWaiting) emit frameWaiting(session_.WaitingFrame());
    // Last, so that listeners hear of the other changes before the program is asked to quit.
    if (changes & kSessionEnded) {
        emit ended();
        QApplication::quit();
    }
}

void SessionModel::PictureChanged(const PixelRect& area) {
    emit pictureChanged(QRect(area.x, area.y, area.width, area.height));
}
