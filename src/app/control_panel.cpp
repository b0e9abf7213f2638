#include "control_panel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "rotaxis/core.h"
#include "ui_fonts.h"
#include "view_window.h"

using namespace rotaxis;

namespace {

constexpr int kEditHeight = 21;

double NumberIn(const QLineEdit* edit) { return TextToNumber(edit->text().toStdString()); }

}  // namespace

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
    auto edit = [this](const char* name, int left, int top, int width, const char* text) {
        auto* field = new QLineEdit(text, this);
        field->setObjectName(name);
        field->setGeometry(left, top, width, kEditHeight);
        return field;
    };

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
    EditA1 = edit("EditA1", 33, 33, 39, "0");
    EditA2 = edit("EditA2", 78, 33, 40, "0");
    EditA3 = edit("EditA3", 124, 33, 39, "3");
    EditB1 = edit("EditB1", 33, 59, 39, "1");
    EditB2 = edit("EditB2", 78, 59, 40, "0");
    EditB3 = edit("EditB3", 124, 59, 39, "3");
    EditC1 = edit("EditC1", 33, 85, 39, "1");
    EditC2 = edit("EditC2", 78, 85, 40, "5");
    EditC3 = edit("EditC3", 124, 85, 39, "3");
    EditD1 = edit("EditD1", 33, 111, 39, "0");
    EditD2 = edit("EditD2", 78, 111, 40, "5");
    EditD3 = edit("EditD3", 124, 111, 39, "3");
    EditAc1 = edit("EditAc1", 202, 33, 39, "0");
    EditAc2 = edit("EditAc2", 247, 33, 40, "0");
    EditAc3 = edit("EditAc3", 293, 33, 39, "8");
    EditBc1 = edit("EditBc1", 202, 59, 39, "1");
    EditBc2 = edit("EditBc2", 247, 59, 40, "0");
    EditBc3 = edit("EditBc3", 293, 59, 39, "8");
    EditCc1 = edit("EditCc1", 202, 85, 39, "1");
    EditCc2 = edit("EditCc2", 247, 85, 40, "5");
    EditCc3 = edit("EditCc3", 293, 85, 39, "8");
    EditDc1 = edit("EditDc1", 202, 111, 39, "0");
    EditDc2 = edit("EditDc2", 247, 111, 40, "5");
    EditDc3 = edit("EditDc3", 293, 111, 39, "8");

    // Viewing angles, scale and the buttons.
    label("StaticText10", "Viewing Angles", 33, 137, 96, 20);
    label("StaticText11", "Horizont. angle", 7, 156, 93, 20);
    EditAlfa = edit("EditAlfa", 106, 156, 39, "30");
    label("StaticText12", "Vertical angle", 7, 182, 86, 20);
    EditBeta = edit("EditBeta", 106, 182, 39, "20");
    label("StaticText14", "Scale", 202, 137, 39, 20);
    label("StaticText15", "x =", 169, 156, 20, 20);
    EditX1 = edit("EditX1", 202, 156, 39, "-10");
    EditX2 = edit("EditX2", 247, 156, 40, "20");
    label("StaticText16", "y =", 169, 182, 21, 20);
    EditY1 = edit("EditY1", 202, 182, 39, "-15");
    EditY2 = edit("EditY2", 247, 182, 40, "15");
    EditY2->setEnabled(false);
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
    EditP1 = edit("EditP1", 33, 281, 39, "1");
    EditP2 = edit("EditP2", 78, 281, 40, "1");
    EditP3 = edit("EditP3", 124, 281, 39, "-15");
    label("StaticText19", "Q=", 176, 281, 21, 20);
    EditQ1 = edit("EditQ1", 202, 281, 39, "10");
    EditQ2 = edit("EditQ2", 247, 281, 40, "20");
    EditQ3 = edit("EditQ3", 293, 281, 39, "20");

    const QWidget* tabOrder[] = {Start_Button, EditA1,  EditA2,  EditA3,  EditB1,  EditB2,  EditB3,   EditC1,
                                 EditC2,       EditC3,  EditD1,  EditD2,  EditD3,  EditAc1, EditAc2,  EditAc3,
                                 EditBc1,      EditBc2, EditBc3, EditCc1, EditCc2, EditCc3, EditDc1,  EditDc2,
                                 EditDc3,      EditAlfa, EditBeta, EditX1, EditX2, EditY1,  EditY2,   Exit_Button,
                                 EditP1,       EditP2,  EditP3,  EditQ1,  EditQ2,  EditQ3,  TrackBar1};
    for (size_t i = 1; i < std::size(tabOrder); ++i) {
        setTabOrder(const_cast<QWidget*>(tabOrder[i - 1]), const_cast<QWidget*>(tabOrder[i]));
    }

    for (QLineEdit* scaleField : {EditX1, EditX2, EditY1}) scaleField->installEventFilter(this);
    connect(Start_Button, &QPushButton::clicked, this, [this] { ReportFaults([this] { Movies(); }); });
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
    draw3d_ = std::make_unique<ViewWindow>();
    draw3d_->setWindowTitle("Rotation arround General Axis");
    draw3d_->resize(500, 500);
    draw3d_->SetPictureSize(500, 500);
    draw3d_->move(400, 120);
    draw3d_->setVisible(true);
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
    if (event->type() == QEvent::FocusOut) {
        // Leaving the field for another control of this window, not the
        // window losing the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            ReportFaults([this] { SetY2(); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

template <typename Handler>
void TControl_Panel::ReportFaults(Handler&& handler) {
    try {
        handler();
    } catch (const FloatingPointFault& fault) {
        reporter_(QString::fromUtf8(fault.what()));
    }
}

void TControl_Panel::ReadBox(TBox& box) {
    QLineEdit* const cornerFields[8][3] = {
        {EditA1, EditA2, EditA3},    {EditB1, EditB2, EditB3},    {EditC1, EditC2, EditC3},
        {EditD1, EditD2, EditD3},    {EditAc1, EditAc2, EditAc3}, {EditBc1, EditBc2, EditBc3},
        {EditCc1, EditCc2, EditCc3}, {EditDc1, EditDc2, EditDc3}};
    // One field at a time: a fault keeps what was stored before it.
    for (int corner = 0; corner < 8; ++corner) {
        box[corner].x = NumberIn(cornerFields[corner][0]);
        box[corner].y = NumberIn(cornerFields[corner][1]);
        box[corner].z = NumberIn(cornerFields[corner][2]);
    }
    P.x = NumberIn(EditP1);
    P.y = NumberIn(EditP2);
    P.z = NumberIn(EditP3);
    Q.x = NumberIn(EditQ1);
    Q.y = NumberIn(EditQ2);
    Q.z = NumberIn(EditQ3);
    for (TPoint3D& corner : box) corner.w = 1;
}

void TControl_Panel::Setting() {
    TDraw3D& view = draw3d_->Draw3D();
    view.X1 = NumberIn(EditX1);
    view.X2 = NumberIn(EditX2);
    view.Y1 = NumberIn(EditY1);
    view.Y2 = NumberIn(EditY2);
    Alfa = NumberIn(EditAlfa);
    Beta = NumberIn(EditBeta);
}

void TControl_Panel::SetY2() {
    TDraw3D& view = draw3d_->Draw3D();
    view.X1 = NumberIn(EditX1);
    view.X2 = NumberIn(EditX2);
    view.Y1 = NumberIn(EditY1);
    const double Y2 = EqualScaleY2(view.X1, view.X2, view.Y1, draw3d_->width(), draw3d_->height());
    view.Y2 = Y2;
    EditY2->setText(QString::fromStdString(FormatFixed(Y2, 4, 2)));
}

void TControl_Panel::Movies() {
    if (nestedRuns_ >= kMaxNestedRuns) return;
    ++nestedRuns_;
    struct RunCount {
        int& runs;
        ~RunCount() { --runs; }
    } runCount{nestedRuns_};

    TDraw3D& view = draw3d_->Draw3D();
    Canvas& canvas = view.Image.Canvas;

    // The static scene, in copy mode.
    Setting();
    canvas.Pen.Mode = PenMode::Copy;
    view.FillPicture(kBackground.red, kBackground.green, kBackground.blue);
    draw3d_->setVisible(true);
    view.SetWindow(view.X1, view.X2, view.Y1, view.Y2);
    view.SetView(Alfa, Beta);
    ReadBox(Box);
    DrawAxes(view);
    view.DrawBox(Box, kBoxColour.red, kBoxColour.green, kBoxColour.blue);
    view.Line3D(P, Q, kAxisPQColour.red, kAxisPQColour.green, kAxisPQColour.blue);

    // The turn, in not-xor mode: drawing a position again erases it. The
    // starting box vanishes here and comes back with the first erase.
    canvas.Pen.Mode = PenMode::NotXor;
    view.DrawBox(Box, kBoxColour.red, kBoxColour.green, kBoxColour.blue);
    const TMatrix4 M = AxisRotation(P, Q, kRotationStep);
    for (int frame = 1; frame <= kFrameCount; ++frame) {
        NewBox = TransformBox(Box, M);
        QCoreApplication::processEvents();
        emit frameWaiting(frame);
        WaitTick();
        if (frame % kTracePeriod != 0) view.DrawBox(Box, kBoxColour.red, kBoxColour.green, kBoxColour.blue);
        view.DrawBox(NewBox, kBoxColour.red, kBoxColour.green, kBoxColour.blue);
        Box = NewBox;
    }
    view.DrawBox(Box, kBoxColour.red, kBoxColour.green, kBoxColour.blue);
}

// Handles events until the next tick. It blocks while there is nothing to
// handle rather than spinning, which leaves the processor idle between frames.
void TControl_Panel::WaitTick() {
    TimerTicked = false;
    do {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    } while (!TimerTicked);
}

void TControl_Panel::Timer1Timer() {
    // Setting an interval restarts the period, so only a change is set.
    const int interval = TrackBar1->value() * 20;
    if (Timer1->interval() != interval) Timer1->setInterval(interval);
    TimerTicked = true;
}

void TControl_Panel::Exit() {
    draw3d_->hide();
    std::fflush(nullptr);
    std::_Exit(0);
}
