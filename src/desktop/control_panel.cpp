#include "control_panel.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "document_actions.h"
#include "exact_text.h"
#include "outer_placement.h"
#include "rotaxis/core.h"
#include "ui_fonts.h"
#include "view_window.h"
#include "window_hub.h"

using namespace rotaxis;

ControlPanel::ControlPanel(QWidget* parent) : QWidget(parent) {
    reporter_ = [this](const QString& message) { ShowErrorBox(this, message); };
    SetupControls();
    CreateViewWindow();
    runs_ = new RunController(
        *view_, scene_, *viewWindow_, *speed_, [this] { return TextsToRead(); }, this);
    connect(runs_, &RunController::runFailed, this, &ControlPanel::ShowFailure);
    windows_ = new WindowHub(*this, scene_, *viewWindow_);
    // The Matrices window follows every change of a field: typing, a lesson,
    // an example, Reset, exploring.
    for (QLineEdit* edit : edits_) {
        connect(edit, &QLineEdit::textChanged, windows_, &WindowHub::UpdateMatrices);
        // A field left after typing in it; a text set from elsewhere is not
        // typed and says so itself.
        connect(edit, &QLineEdit::editingFinished, windows_, [this, edit] {
            if (!edit->isModified()) return;
            edit->setModified(false);
            windows_->FieldsChanged();
        });
    }
    documents_ = new DocumentActions(*this, *viewWindow_);
    ConnectViewWindow();
    show();
}

// The Matrices and Presentation windows read the view and the scene: they go
// before them.
ControlPanel::~ControlPanel() { delete windows_; }

void ControlPanel::SetupControls() {
    setObjectName("Control_Panel");
    setWindowTitle("Control panel");
    setFont(SansSerifFont(10));
    // The designed place and size are the outer ones, frame included.
    move(39, 121);
    resize(360, 355);
    new OuterPlacement(*this, QPoint(39, 121), QSize(360, 355));

    auto label = [this](const char* name, const char* text, int left, int top, int width, int height,
                        int pixelHeight = 15) {
        auto* staticText = new QLabel(text, this);
        staticText->setObjectName(name);
        staticText->setGeometry(left, top, width, height);
        staticText->setFont(NarrowedToFit(SansSerifFont(pixelHeight), staticText->text(), width));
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
    auto* startButton = new QPushButton("Start", this);
    startButton->setObjectName("Start_Button");
    startButton->setGeometry(293, 156, 39, 20);
    auto* exitButton = new QPushButton("Exit", this);
    exitButton->setObjectName("Exit_Button");
    exitButton->setGeometry(293, 182, 39, 20);

    // Speed: the left end ("max") is the fastest.
    label("StaticText17", "Speed", 168, 216, 45, 20, 13);
    label("StaticText22", "max", 112, 240, 23, 17, 10);
    speed_ = new QSlider(Qt::Horizontal, this);
    speed_->setObjectName("TrackBar1");
    speed_->setGeometry(137, 233, 120, 32);
    speed_->setRange(1, 10);
    speed_->setValue(1);
    speed_->setTickPosition(QSlider::TicksBelow);
    speed_->setTickInterval(1);
    speed_->setSingleStep(1);
    speed_->setPageStep(2);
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
        edit->setAccessibleDescription(QString::fromStdString(AccessibleDescriptionOf(field)));
        if (IsInputField(field.field)) edit->installEventFilter(this);
        edits_[static_cast<size_t>(field.field)] = edit;
    }

    // Start, the fields of the box, the view and the scale, Exit, the axis,
    // the track bar.
    QWidget* previous = startButton;
    auto tabTo = [this, &previous](QWidget* next) {
        setTabOrder(previous, next);
        previous = next;
    };
    for (int field = static_cast<int>(Field::A1); field <= static_cast<int>(Field::Y2); ++field)
        tabTo(Edit(static_cast<Field>(field)));
    tabTo(exitButton);
    for (int field = static_cast<int>(Field::P1); field <= static_cast<int>(Field::Q3); ++field)
        tabTo(Edit(static_cast<Field>(field)));
    tabTo(speed_);

    // Names for a screen reader; a tooltip would change the panel.
    startButton->setAccessibleName("Start");
    startButton->setAccessibleDescription("Draws the axes, the box and PQ, then turns the box once about PQ");
    exitButton->setAccessibleName("Exit");
    exitButton->setAccessibleDescription("Ends the program");
    speed_->setAccessibleName("Speed: 1 fastest, 10 slowest");
    speed_->setAccessibleDescription("The time between two steps of the turn, 20 ms for each position");

    connect(startButton, &QPushButton::clicked, this, &ControlPanel::StartTurn);
    connect(exitButton, &QPushButton::clicked, this, &ControlPanel::Exit);
}

// Only the input fields are watched: leaving one checks what is typed, under
// strict input, and leaving a scale field recomputes Y2.
bool ControlPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Leaving the field for another control of this window, not the
        // window losing the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const auto left = std::find(edits_.begin(), edits_.end(), watched);
        const auto field = static_cast<Field>(left - edits_.begin());
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            MarkIfNotANumber(field);
            if (IsScaleField(field) && !RecomputeY2() && reason == Qt::MouseFocusReason) {
                // The press that moved the focus reaches its button only
                // after the error box is answered, and the release went to
                // the box.
                QTimer::singleShot(0, this, &ControlPanel::ReleaseButtonsLeftDown);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ControlPanel::MarkIfNotANumber(Field field) {
    QLineEdit* edit = Edit(field);
    const std::string refused = strictInput_ ? RefusedByStrictInput(Texts(), field) : std::string();
    const QString frame = refused.empty() ? QString() : QString("QLineEdit { border: 2px solid rgb(220, 0, 0); }");
    const QString description =
        refused.empty() ? QString::fromStdString(AccessibleDescriptionOf(Describe(field)))
                        : QString::fromStdString(RefusedFieldDescription(refused));
    // Unused, strict input leaves the fields exactly as they were.
    if (edit->styleSheet() != frame) edit->setStyleSheet(frame);
    if (edit->accessibleDescription() != description) edit->setAccessibleDescription(description);
}

void ControlPanel::SetStrictInput(bool on) {
    strictInput_ = on;
    viewWindow_->ShowStrictInput(on);
    for (const EditField& field : kEditFields)
        if (IsInputField(field.field)) MarkIfNotANumber(field.field);
    windows_->UpdateMatrices();
}

bool ControlPanel::RecomputeY2(TopReading read) {
    const FaultReport fault = ReportFaults([this, read] { ShowTop(read); });
    if (!fault.failed) return true;
    windows_->RememberFault(fault);
    return false;
}

void ControlPanel::ReleaseButtonsLeftDown() {
    if (QGuiApplication::mouseButtons() != Qt::NoButton) return;
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->isDown()) button->setDown(false);
}

void ControlPanel::CreateViewWindow() {
    view_ = std::make_unique<TDraw3D>();
    viewWindow_ = std::make_unique<ViewWindow>(*view_);
    viewWindow_->ShowCaption(std::nullopt, false);
    viewWindow_->resize(500, 500);
    viewWindow_->SetPictureSize(500, 500);
    viewWindow_->move(400, 120);
    new OuterPlacement(*viewWindow_, QPoint(400, 120), std::nullopt);
    viewWindow_->setVisible(true);
}

FieldTexts ControlPanel::Texts() const {
    FieldTexts texts;
    for (size_t i = 0; i < edits_.size(); ++i) texts[i] = edits_[i]->text().toStdString();
    return texts;
}

void ControlPanel::SetY2() { ShowTop(ReadEqualScale); }

void ControlPanel::ShowTop(TopReading read) {
    Edit(Field::Y2)->setText(
        QString::fromStdString(read(TextsToRead(), *view_, viewWindow_->width(), viewWindow_->height())));
}

Lesson ControlPanel::CurrentLesson() const {
    Lesson lesson;
    lesson.texts = Texts();
    lesson.speed = speed_->value();
    lesson.projection = scene_.Kind;
    lesson.eyeDistance = scene_.EyeDistance;
    lesson.axisMethod = scene_.Method;
    lesson.checkAngle = windows_->CheckAngle();
    lesson.presentation = windows_->Look();
    lesson.description = description_;
    lesson.keyOrder = keyOrder_;
    lesson.strictInput = strictInput_;
    return lesson;
}

void ControlPanel::ApplyLesson(const Lesson& lesson) {
    for (const EditField& field : kEditFields)
        if (IsInputField(field.field))
            Edit(field.field)->setText(ExactText(lesson.texts[static_cast<size_t>(field.field)]));
    speed_->setValue(lesson.speed);
    SetProjection(lesson.projection);
    viewWindow_->ShowProjection(lesson.projection);
    SetEyeDistance(lesson.eyeDistance);
    scene_.Method = lesson.axisMethod;
    windows_->ShowAxisMethod();
    windows_->SetLessonChoices(lesson.checkAngle, lesson.presentation, lesson.description);
    description_ = lesson.description;
    keyOrder_ = lesson.keyOrder;
    SetStrictInput(lesson.strictInput);
    RecomputeY2(ReadEqualScaleOfLesson);
    // What a Start would refuse is not drawn either.
    if (!strictInput_ || RefusedByStrictInput(Texts()).empty()) runs_->ShowNewFields();
    windows_->FieldsChanged();
}

void ControlPanel::StartOrPause() {
    if (runs_->Running()) {
        ReportFaults([this] { runs_->TogglePause(); });
    } else {
        StartTurn();
    }
}

void ControlPanel::StartTurn() {
    if (!runs_->CanStart()) return;
    if (strictInput_) {
        if (const std::string refused = RefusedByStrictInput(Texts()); !refused.empty()) {
            reporter_(QString::fromStdString(refused));
            return;
        }
    }
    const FaultReport fault = ReportFaults([this] { runs_->Start(); });
    if (!fault.failed) return;
    viewWindow_->DescribePicture(ErrorBoxText(QString::fromStdString(fault.message)));
    windows_->RememberFault(fault);
}

void ControlPanel::ShowFailure(const FaultReport& fault) {
    reporter_(QString::fromStdString(fault.message));
    viewWindow_->DescribePicture(ErrorBoxText(QString::fromStdString(fault.message)));
    windows_->RememberFault(fault);
}

void ControlPanel::Exit() {
    viewWindow_->hide();
    QApplication::quit();
}
