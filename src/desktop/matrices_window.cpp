#include "matrices_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "rotaxis/engine/number_format.h"
#include "session_model.h"
#include "rotaxis/engine/window_texts.h"

using namespace rotaxis;

MatricesWindow::MatricesWindow(SessionModel& model) : model_(model) {
    setObjectName("MatricesWindow");
    setWindowTitle(TextOf(WindowText::MatricesTitle));
    SetupControls();
    ShowChoices();
    connect(&model_, &SessionModel::choicesChanged, this, &MatricesWindow::ShowChoices);
    // Every change of a field (typing, a lesson, an example, Reset,
    // exploring, undo), of a choice, of the latest fault and of a practice
    // (which keeps the report back) shows.
    for (auto change : {&SessionModel::fieldsChanged, &SessionModel::choicesChanged, &SessionModel::faultChanged,
                        &SessionModel::practiceChanged})
        connect(&model_, change, this, &MatricesWindow::ShowReport);
    // Fits a 1366 x 768 screen with its frame.
    resize(720, 640);
}

void MatricesWindow::SetupControls() {
    auto* choices = new QHBoxLayout;
    auto* angleLabel = new QLabel(TextOf(WindowText::HandAngleBefore), this);
    angle_ = new QLineEdit("3.6", this);
    angle_->setObjectName("HandAngle");
    angle_->setAccessibleName(TextOf(WindowText::HandAngleName));
    angle_->setAccessibleDescription(TextOf(WindowText::HandAngleDescription));
    angle_->setMaximumWidth(80);
    atan2_ = new QCheckBox(TextOf(WindowText::Atan2Caption), this);
    atan2_->setObjectName("UseAtan2");
    atan2_->setAccessibleName(TextOf(WindowText::Atan2Name));
    atan2_->setAccessibleDescription(TextOf(WindowText::Atan2Description));
    fullPrecision_ = new QCheckBox(TextOf(WindowText::FullPrecision), this);
    fullPrecision_->setObjectName("FullPrecision");
    fullPrecision_->setAccessibleName(TextOf(WindowText::FullPrecision));
    fullPrecision_->setAccessibleDescription(TextOf(WindowText::FullPrecisionDescription));
    choices->addWidget(angleLabel);
    choices->addWidget(angle_);
    choices->addWidget(new QLabel(TextOf(WindowText::HandAngleAfter), this));
    choices->addStretch();
    choices->addWidget(fullPrecision_);
    choices->addWidget(atan2_);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName("MatricesText");
    text_->setAccessibleName(TextOf(WindowText::MatricesTextName));
    text_->setAccessibleDescription(TextOf(WindowText::MatricesTextDescription));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Numbers align at the decimal point only where every character has the
    // same advance. The desktop's fixed font may be a face whose digits and
    // signs differ (Noto Sans Mono is not marked fixed-pitch), so the faces
    // that the set-up installs come first, at the size of the desktop's.
    QFont numbers = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    numbers.setFamilies({"DejaVu Sans Mono", "Liberation Mono", numbers.family()});
    numbers.setStyleHint(QFont::TypeWriter);
    numbers.setFixedPitch(true);
    text_->setFont(numbers);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(text_);

    auto* copy = new QAction(TextOf(WindowText::CopyEverything), this);
    copy->setObjectName("CopyAction");
    copy->setShortcut(QKeySequence::Copy);
    connect(copy, &QAction::triggered, this, &MatricesWindow::CopyAll);
    auto* latex = new QAction(TextOf(WindowText::CopyAsLatex), this);
    latex->setObjectName("CopyLatexAction");
    connect(latex, &QAction::triggered, this, &MatricesWindow::CopyLatex);
    // Ctrl+wheel zooms a read-only text already; the keys do the same, a
    // point at a time. Ctrl+= is Ctrl++ without the Shift.
    auto* larger = new QAction(TextOf(WindowText::LargerText), this);
    larger->setObjectName("LargerTextAction");
    larger->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(larger, &QAction::triggered, text_, [this] { text_->zoomIn(1); });
    auto* smaller = new QAction(TextOf(WindowText::SmallerText), this);
    smaller->setObjectName("SmallerTextAction");
    smaller->setShortcuts(QKeySequence::ZoomOut);
    connect(smaller, &QAction::triggered, text_, [this] { text_->zoomOut(1); });
    for (QAction* action : {copy, latex, larger, smaller}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        text_->addAction(action);
    }
    text_->setContextMenuPolicy(Qt::ActionsContextMenu);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(angle_, &QLineEdit::textChanged, this, &MatricesWindow::TakeAngle);
    connect(atan2_, &QCheckBox::toggled, this, &MatricesWindow::TakeAxisMethod);
    connect(fullPrecision_, &QCheckBox::toggled, this, &MatricesWindow::ShowReport);
}

void MatricesWindow::showEvent(QShowEvent* event) {
    ShowReport();
    QWidget::showEvent(event);
}

void MatricesWindow::ShowReport() {
    if (!isVisible()) return;
    const rotaxis::Session& session = model_.Session();
    const MatricesReport report = session.Matrices();
    const QString text = QString::fromStdString(MatricesText(report, NumberRounding(), session.LastFault()));
    if (text_->toPlainText() != text) text_->setPlainText(text);
    latex_ = QString::fromStdString(MatricesLatex(report, NumberRounding()));
}

// The angle's text stays as typed while it reads as the session's angle.
void MatricesWindow::ShowChoices() {
    const rotaxis::Session& session = model_.Session();
    const double angle = session.CheckAngle();
    if (ReadFiniteNumber(angle_->text().toStdString()).value_or(kDefaultHandAngleDegrees) != angle) {
        const QSignalBlocker quiet(angle_);
        angle_->setText(QString::fromStdString(ShortestNumberText(angle)));
    }
    const QSignalBlocker quiet(atan2_);
    atan2_->setChecked(session.Method() == rotaxis::AxisMethod::Atan2);
}

// The engine reads the angle, as every front end does; the check box decides
// how every later turn finds its angles.
void MatricesWindow::TakeAngle(const QString& text) { model_.Session().SetCheckAngle(text.toStdString()); }

void MatricesWindow::TakeAxisMethod(bool atan2) {
    model_.Session().SetAxisMethod(atan2 ? rotaxis::AxisMethod::Atan2 : rotaxis::AxisMethod::Classic);
}

Rounding MatricesWindow::NumberRounding() const {
    return fullPrecision_->isChecked() ? kFullPrecision : Rounding(kReadableDecimals);
}

QString MatricesWindow::Text() const { return text_->toPlainText(); }

void MatricesWindow::CopyAll() { QApplication::clipboard()->setText(Text()); }

void MatricesWindow::CopyLatex() { QApplication::clipboard()->setText(latex_); }
