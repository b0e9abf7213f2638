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
#include "rotaxis/engine/window_texts.h"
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
    setWindowTitle(TextOf(WindowText::ControlPanelTitle));
    setFont(SansSerifFont(10));
    // The designed place and size are the outer ones, frame included.
    move(kPanelLeft, kPanelTop);
    resize(kPanelWidth, kPanelHeight);
    new OuterPlacement(*this, QPoint(kPanelLeft, kPanelTop), QSize(kPanelWidth, kPanelHeight));

    // The edit fields come from their table below; these are their labels.
    for (const PanelLabel& label : kPanelLabels) {
        auto* staticText = new QLabel(label.text, this);
        staticText->setObjectName(label.name);
        staticText->setGeometry(label.left, label.top, label.width, label.height);
        staticText->setFont(NarrowedToFit(SansSerifFont(label.pixelHeight), staticText->text(), label.width));
        staticText->setFocusPolicy(Qt::NoFocus);
    }
    auto button = [this](const PanelButton& designed) {
        auto* button = new QPushButton(designed.text, this);
        button->setObjectName(designed.name);
        button->setGeometry(designed.left, designed.top, designed.width, designed.height);
        // Names for a screen reader; a tooltip would change the panel.
        button->setAccessibleName(designed.text);
        button->setAccessibleDescription(TextOf(designed.description));
        return button;
    };
    auto* startButton = button(kStartButton);
    auto* exitButton = button(kExitButton);

    speed_ = new QSlider(Qt::Horizontal, this);
    speed_->setObjectName(kSpeedTrackBar.name);
    speed_->setGeometry(kSpeedTrackBar.left, kSpeedTrackBar.top, kSpeedTrackBar.width, kSpeedTrackBar.height);
    speed_->setRange(kSpeedTrackBar.first, kSpeedTrackBar.last);
    speed_->setValue(model_.Session().Speed());
    speed_->setTickPosition(QSlider::TicksBelow);
    speed_->setTickInterval(1);
    speed_->setSingleStep(1);
    speed_->setPageStep(2);
    speed_->setAccessibleName(TextOf(WindowText::SpeedName));
    speed_->setAccessibleDescription(TextOf(WindowText::SpeedDescription));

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
