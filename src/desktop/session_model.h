#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <string_view>

#include "error_report.h"
#include "rotaxis/engine/session.h"

class QTimer;

// The one running program that every window shows: the session, its clock
// and the error box. The windows read the session and hand it what the user
// does, through the calls here where a call can fail or explore the view;
// they learn of every change from the signals, whoever made it.
class SessionModel : public QObject, private rotaxis::SessionObserver {
    Q_OBJECT

public:
    // The clock ticks from now on, the first time after a second.
    explicit SessionModel(QObject* parent = nullptr);
    ~SessionModel() override;

    rotaxis::Session& Session() { return session_; }
    const rotaxis::Session& Session() const { return session_; }

    // Where failures go; the standard error box unless replaced.
    void SetErrorReporter(ErrorReporter reporter) { reporter_ = std::move(reporter); }
    void Report(const QString& message) const { reporter_(message); }
    void Report(const rotaxis::FaultReport& fault) const;

    // The session's calls that may fail or explore, with their failure in
    // the error box and a replay of the running turn in an explored view
    // waiting until the events at hand are handled.
    void Trigger(std::string_view id);
    void Start();
    void LeaveScaleField();
    void OpenLesson(const rotaxis::Lesson& lesson);
    void PointerDown(QPointF at);
    void PointerMove(QPointF at);
    void PointerUp();
    void Wheel(double eighths);

public slots:
    // A tick of the clock: the next interval from the speed, then the next
    // frame, held while a dialog or a menu is open.
    void Tick();

signals:
    void fieldsChanged();
    void captionChanged();
    void faultChanged();
    void choicesChanged();
    void presentationChanged();
    void actionsChanged();
    // A practice opened or closed, an answer typed, checked or revealed.
    void practiceChanged();
    // A frame of the turn has begun to wait for its tick (frames 1 to 100).
    void frameWaiting(int frame);
    // Pixels of the picture changed; they show when events are next processed.
    void pictureChanged(const QRect& area);
    // Exit, or the last run played out after the view window closed.
    void ended();

private:
    void SessionChanged(unsigned changes) override;
    void PictureChanged(const rotaxis::PixelRect& area) override;
    void ReportAndReplay(const rotaxis::FaultReport& fault);
    void ReplayIfPending();

    rotaxis::Session session_;
    QTimer* clock_;
    ErrorReporter reporter_;
    bool replayPosted_ = false;
};
