#include "control_panel.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <algorithm>

#include "exact_text.h"
#include "outer_placement.h"
#include "session_model.h"
#include "ui_fonts.h"

using namespace rotaxis;

ControlPanel::ControlPanel(SessionModel& model) : model_(model) {
    SetupControls();
    connect(&model_, &SessionModel::fieldsChanged, this, &ControlPanel::ShowTexts);
    connect(&model_, &SessionModel::choicesChanged, this, &ControlPanel::ShowChoices);
}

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
    speed_->setValue(model_.Session().Speed());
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
        auto* edit = new QLineEdit(ExactText(model_.Session().Text(field.field)), this);
        edit->setObjectName(field.name);
        edit->setGeometry(field.left, field.top, field.width, kEditHeight);
        edit->setEnabled(IsInputField(field.field));
        edit->setAccessibleName(QString::fromStdString(AccessibleNameOf(field)));
        edit->setAccessibleDescription(QString::fromStdString(AccessibleDescriptionOf(field)));
        if (IsInputField(field.field)) edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this,
                [this, field = field.field](const QString& text) { TakeText(field, text); });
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

    connect(startButton, &QPushButton::clicked, this, &ControlPanel::Start);
    connect(exitButton, &QPushButton::clicked, this, &ControlPanel::Exit);
    connect(speed_, &QSlider::valueChanged, this, [this](int speed) {
        if (!showing_) model_.Session().SetSpeed(speed);
    });
}

// Only the input fields are watched: leaving one checks what is typed, under
// strict input, and leaving a scale field recomputes Y2. The undo keys undo
// the session's typing, not the field's own.
bool ControlPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            event->ignore();
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        // Leaving the field for another control of this window, not the
        // window losing the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const auto left = std::find(edits_.begin(), edits_.end(), watched);
        const auto field = static_cast<Field>(left - edits_.begin());
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            MarkIfNotANumber(field);
            if (IsScaleField(field)) {
                const FaultReport fault = model_.Session().LeaveScaleField();
                model_.Report(fault);
                // The press that moved the focus reaches its button only
                // after the error box is answered, and the release went to
                // the box.
                if (fault.failed && reason == Qt::MouseFocusReason)
                    QTimer::singleShot(0, this, &ControlPanel::ReleaseButtonsLeftDown);
            }
            model_.Session().LeaveField();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ControlPanel::TakeText(Field field, const QString& text) {
    if (!showing_) model_.Session().SetField(field, text.toStdString());
}

// Only a text that differs is set, so that the caret stays where it is in
// the field being typed in. A field set from elsewhere is checked at once.
void ControlPanel::ShowTexts() {
    showing_ = true;
    for (const EditField& field : kEditFields) {
        const QString text = ExactText(model_.Session().Text(field.field));
        QLineEdit* edit = Edit(field.field);
        if (edit->text() == text) continue;
        edit->setText(text);
        if (IsInputField(field.field)) MarkIfNotANumber(field.field);
    }
    showing_ = false;
}

// Strict input turned on or off, or a lesson opened: every field is marked
// or unmarked at once.
void ControlPanel::ShowChoices() {
    showing_ = true;
    speed_->setValue(model_.Session().Speed());
    showing_ = false;
    MarkEveryField();
}

void ControlPanel::MarkEveryField() {
    for (const EditField& field : kEditFields)
        if (IsInputField(field.field)) MarkIfNotANumber(field.field);
}

void ControlPanel::MarkIfNotANumber(Field field) {
    QLineEdit* edit = Edit(field);
    const std::string refused = model_.Session().FieldRefusal(field);
    const QString frame = refused.empty() ? QString() : QString("QLineEdit { border: 2px solid rgb(220, 0, 0); }");
    const QString description =
        refused.empty() ? QString::fromStdString(AccessibleDescriptionOf(Describe(field)))
                        : QString::fromStdString(RefusedFieldDescription(refused));
    // Unused, strict input leaves the fields exactly as they were.
    if (edit->styleSheet() != frame) edit->setStyleSheet(frame);
    if (edit->accessibleDescription() != description) edit->setAccessibleDescription(description);
}

void ControlPanel::Start() { model_.Start(); }

void ControlPanel::Exit() { model_.Session().End(); }

void ControlPanel::ReleaseButtonsLeftDown() {
    if (QGuiApplication::mouseButtons() != Qt::NoButton) return;
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->isDown()) button->setDown(false);
}
