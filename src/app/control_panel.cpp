#include "control_panel.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "rotaxis/core.h"
#include "ui_fonts.h"
#include "matrices_window.h"
#include "presentation_window.h"
#include "view_window.h"

using namespace rotaxis;

TControl_Panel::TControl_Panel(QWidget* parent) : QWidget(parent) {
    reporter_ = [this](const QString& message) { ShowErrorBox(this, message); };
    SetupControls();
    SetDraw3D();
    show();
}

TControl_Panel::~TControl_Panel() = default;

void TControl_Panel::SetupControls() {
    setObjectName("Control_Panel");
    setWindowTitle("Control panel");
    setFont(SansSerifFont(10));
    move(39, 121);
    resize(360, 355);

    auto label = [this](const char* name, const char* text, int left, int top, int width, int height,
                        int pixelHeight = 15) {
        auto* staticText = new QLabel(text, this);
        staticText->setObjectName(name);
        staticText->setGeometry(left, top, width, height);
        staticText->setFont(SansSerifFont(pixelHeight));
        staticText->setFocusPolicy(Qt::NoFocus);
        return staticText;
    };

    // The edit fields come from their table below; these are their labels.
    // Group "Box": one row per corner, x, y and z side by side.
    label("StaticText4", "Box", 39, 7, 27, 20);
    label("StaticText1", "A =", 7, 33, 23, 20);
    label("StaticText3", "B =", 7, 59, 23, 20);
    label("StaticText5", "C =", 7, 85, 23, 20);
    label("StaticText6", "D =", 7, 111, 24, 20);
    label("StaticText2", "A' =", 169, 33, 26, 20);
    label("StaticText7", "B' =", 169, 59, 26, 20);
    label("StaticText8", "C' =", 169, 85, 26, 20);
    label("StaticText9", "D' =", 169, 111, 27, 20);

    // Viewing angles, scale and the buttons.
    label("StaticText10", "Viewing Angles", 33, 137, 96, 20);
    label("StaticText11", "Horizont. angle", 7, 156, 93, 20);
    label("StaticText12", "Vertical angle", 7, 182, 86, 20);
    label("StaticText14", "Scale", 202, 137, 39, 20);
    label("StaticText15", "x =", 169, 156, 20, 20);
    label("StaticText16", "y =", 169, 182, 21, 20);
    Start_Button = new QPushButton("Start", this);
    Start_Button->setObjectName("Start_Button");
    Start_Button->setGeometry(293, 156, 39, 20);
    Exit_Button = new QPushButton("Exit", this);
    Exit_Button->setObjectName("Exit_Button");
    Exit_Button->setGeometry(293, 182, 39, 20);

    // Speed: the left end ("max") is the fastest.
    label("StaticText17", "Speed", 168, 216, 45, 20, 13);
    label("StaticText22", "max", 112, 240, 23, 17, 10);
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setObjectName("TrackBar1");
    TrackBar1->setGeometry(137, 233, 120, 32);
    TrackBar1->setRange(1, 10);
    TrackBar1->setValue(1);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setTickInterval(1);
    TrackBar1->setSingleStep(1);
    TrackBar1->setPageStep(2);
    label("StaticText23", "min", 264, 240, 20, 17, 10);

    // Group "Rot. axis".
    label("StaticText13", "Rot. axis", 9, 247, 55, 20);
    label("StaticText18", "P=", 0, 281, 20, 20);
    label("StaticText19", "Q=", 176, 281, 21, 20);

    for (const EditField& field : kEditFields) {
        auto* edit = new QLineEdit(field.initialText, this);
        edit->setObjectName(field.name);
        edit->setGeometry(field.left, field.top, field.width, kEditHeight);
        edit->setEnabled(IsInputField(field.field));
        edit->setAccessibleName(QString::fromStdString(AccessibleNameOf(field)));
        edit->setAccessibleDescription(IsInputField(field.field)
                                           ? QString::fromStdString(MeaningOf(field)) + (field.group ? ", in units of space" : "")
                                           : QString("Computed when a scale field is left, so that one unit has the "
                                                     "same length along both picture axes"));
        if (field.field != Field::Alfa && field.field != Field::Beta) edit->installEventFilter(this);
        edits_[static_cast<size_t>(field.field)] = edit;
    }

    // Start, the fields of the box, the view and the scale, Exit, the axis,
    // the track bar.
    QWidget* previous = Start_Button;
    auto tabTo = [this, &previous](QWidget* next) {
        setTabOrder(previous, next);
        previous = next;
    };
    for (int field = static_cast<int>(Field::A1); field <= static_cast<int>(Field::Y2); ++field)
        tabTo(Edit(static_cast<Field>(field)));
    tabTo(Exit_Button);
    for (int field = static_cast<int>(Field::P1); field <= static_cast<int>(Field::Q3); ++field)
        tabTo(Edit(static_cast<Field>(field)));
    tabTo(TrackBar1);

    // Names for a screen reader; a tooltip would change the panel.
    Start_Button->setAccessibleName("Start");
    Start_Button->setAccessibleDescription("Draws the axes, the box and PQ, then turns the box once about PQ");
    Exit_Button->setAccessibleName("Exit");
    Exit_Button->setAccessibleDescription("Ends the program");
    TrackBar1->setAccessibleName("Speed: 1 fastest, 10 slowest");
    TrackBar1->setAccessibleDescription("The time between two steps of the turn, 20 ms for each position");

    connect(Start_Button, &QPushButton::clicked, this, [this] {
        const FaultReport fault = ReportFaults([this] { Movies(); });
        if (!fault.failed) return;
        draw3d_->DescribePicture(QString::fromStdString(ErrorBoxText(fault.message)));
        RememberFault(fault);
    });

    // F2 opens the Matrices window; the key changes nothing that shows.
    auto* matrices = new QAction("Show matrices", this);
    matrices->setObjectName("ShowMatricesAction");
    matrices->setShortcut(Qt::Key_F2);
    connect(matrices, &QAction::triggered, this, Guarded(&TControl_Panel::ShowMatrices));
    addAction(matrices);
    auto* presentation = new QAction("Presentation", this);
    presentation->setObjectName("ShowPresentationAction");
    presentation->setShortcut(Qt::Key_F5);
    connect(presentation, &QAction::triggered, this, Guarded(&TControl_Panel::ShowPresentation));
    addAction(presentation);
    connect(Exit_Button, &QPushButton::clicked, this, [this] { Exit(); });

    // A precise timer: coarse ones may slip by up to 5 %.
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TControl_Panel::Timer1Timer);
    Timer1->start();
}

void TControl_Panel::SetDraw3D() {
    view_ = std::make_unique<TDraw3D>();
    draw3d_ = std::make_unique<ViewWindow>(*view_);
    draw3d_->setWindowTitle("Rotation arround General Axis");
    draw3d_->resize(500, 500);
    draw3d_->SetPictureSize(500, 500);
    draw3d_->move(400, 120);
    draw3d_->setVisible(true);
    ConnectViewWindow();
}

void TControl_Panel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window manager adds its frame after the window is shown.
    QTimer::singleShot(0, this, &TControl_Panel::FitOuterSize);
}

// The designed size, 360 x 355, is the outer size, frame included.
void TControl_Panel::FitOuterSize() {
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize client = QSize(360, 355) - frame;
    if (client != size()) resize(client);
}

bool TControl_Panel::eventFilter(QObject* watched, QEvent* event) {
    const bool scaleField = watched == Edit(Field::X1) || watched == Edit(Field::X2) || watched == Edit(Field::Y1);
    if (event->type() == QEvent::FocusOut && !scaleField) {
        // A box or axis field left: the Matrices window follows.
        UpdateMatrices();
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving the field for another control of this window, not the
        // window losing the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !RecomputeY2() &&
            reason == Qt::MouseFocusReason) {
            // The press that moved the focus reaches its button only after
            // the error box is answered, and the release went to the box.
            QTimer::singleShot(0, this, &TControl_Panel::ReleaseButtonsLeftDown);
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TControl_Panel::RecomputeY2() {
    const FaultReport fault = ReportFaults([this] { SetY2(); });
    if (!fault.failed) return true;
    RememberFault(fault);
    return false;
}

void TControl_Panel::ReleaseButtonsLeftDown() {
    if (QGuiApplication::mouseButtons() != Qt::NoButton) return;
    for (QPushButton* button : {Start_Button, Exit_Button})
        if (button->isDown()) button->setDown(false);
}

FieldTexts TControl_Panel::Texts() const {
    FieldTexts texts;
    for (size_t i = 0; i < edits_.size(); ++i) texts[i] = edits_[i]->text().toStdString();
    return texts;
}

void TControl_Panel::Setting() { ReadSetting(Texts(), *view_, scene_); }

void TControl_Panel::SetY2() {
    Edit(Field::Y2)->setText(QString::fromStdString(ReadEqualScale(Texts(), *view_, draw3d_->width(), draw3d_->height())));
}

void TControl_Panel::Movies() {
    if (static_cast<int>(runs_.size()) >= kMaxNestedRuns) return;
    Run run;
    runs_.push_back(&run);
    struct Ending {
        TControl_Panel& panel;
        ~Ending() {
            panel.runs_.pop_back();
            panel.shownFrame_ = rotaxis::kFrameCount + 1;
            panel.UpdateCaption();
            panel.draw3d_->DescribePicture("finished");
        }
    } ending{*this};

    UpdateMatrices();
    Setting();
    DrawStart(*view_, scene_, *this);
}

void TControl_Panel::ShowView() { draw3d_->setVisible(true); }

void TControl_Panel::ReadBox(StartScene& scene) { ::ReadBox(Texts(), scene); }

AfterWait TControl_Panel::WaitFrame(int frame) {
    Run& run = *runs_.back();
    run.frame = frame;
    if (run.paused) UpdateCaption();
    draw3d_->DescribePicture(QString("step %1 of %2").arg(frame - 1).arg(kFrameCount));
    QCoreApplication::processEvents();
    emit frameWaiting(frame);
    WaitTick();
    // Paused, the timer goes on ticking but the frames do not advance.
    while (run.paused && !run.stepForward && run.replayTo == 0) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    run.stepForward = false;
    if (run.replayTo == 0) return AfterWait::DrawFrame();
    const int to = std::exchange(run.replayTo, 0);
    return std::exchange(run.newView, false) ? AfterWait::ReplayInNewView(to) : AfterWait::ReplayTo(to);
}

// Handles events until the next tick, or until the running turn is asked to
// replay. It blocks while there is nothing to handle rather than spinning,
// which leaves the processor idle between frames.
void TControl_Panel::WaitTick() {
    TimerTicked = false;
    do {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    } while (!TimerTicked && !ReplayRequested());
}

void TControl_Panel::Timer1Timer() {
    // Setting an interval restarts the period, so only a change is set.
    const int interval = TrackBar1->value() * 20;
    if (Timer1->interval() != interval) Timer1->setInterval(interval);
    TimerTicked = true;
}

// The nested event loops of running Starts would ignore quit(): the process
// ends here and now.
void TControl_Panel::Exit() {
    draw3d_->hide();
    std::fflush(nullptr);
    std::_Exit(0);
}
