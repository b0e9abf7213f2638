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
#include <cmath>

#include "rotaxis/engine/number_format.h"

MatricesWindow::MatricesWindow() {
    setObjectName("MatricesWindow");
    setWindowTitle("Matrices");
    SetupControls();
    // Fits a 1366 x 768 screen with its frame.
    resize(720, 640);
}

// The angle's field finishes its editing when it loses the focus, which it
// does while the window deletes its children, when the window is no longer a
// MatricesWindow: nothing may reach this window's slots by then.
MatricesWindow::~MatricesWindow() {
    for (QObject* control : {static_cast<QObject*>(angle_), static_cast<QObject*>(atan2_),
                             static_cast<QObject*>(fullPrecision_)})
        control->disconnect(this);
}

void MatricesWindow::SetupControls() {
    auto* choices = new QHBoxLayout;
    auto* angleLabel = new QLabel("Check a turn by", this);
    angle_ = new QLineEdit("3.6", this);
    angle_->setObjectName("HandAngle");
    angle_->setAccessibleName("Angle of the hand check, degrees");
    angle_->setAccessibleDescription("The box's corners are shown turned by this angle about PQ");
    angle_->setMaximumWidth(80);
    atan2_ = new QCheckBox("Find \u03c6 and \u03b8 with atan2 (every axis but P = Q)", this);
    atan2_->setObjectName("UseAtan2");
    atan2_->setAccessibleName("Find phi and theta with atan2");
    atan2_->setAccessibleDescription("Start then turns every axis but P = Q");
    fullPrecision_ = new QCheckBox("Full precision", this);
    fullPrecision_->setObjectName("FullPrecision");
    fullPrecision_->setAccessibleName("Full precision");
    fullPrecision_->setAccessibleDescription(
        "Numbers in full: 17 significant digits, matrices with 9 decimals, "
        "instead of 6 decimals");
    choices->addWidget(angleLabel);
    choices->addWidget(angle_);
    choices->addWidget(new QLabel("degrees", this));
    choices->addStretch();
    choices->addWidget(fullPrecision_);
    choices->addWidget(atan2_);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName("MatricesText");
    text_->setAccessibleName("How the turn is composed");
    text_->setAccessibleDescription("The axis, the angles, the seven factors, M, the check and the latest fault");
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

    auto* copy = new QAction("Copy everything", this);
    copy->setObjectName("CopyAction");
    copy->setShortcut(QKeySequence::Copy);
    connect(copy, &QAction::triggered, this, &MatricesWindow::CopyAll);
    auto* latex = new QAction("Copy as LaTeX", this);
    latex->setObjectName("CopyLatexAction");
    connect(latex, &QAction::triggered, this, &MatricesWindow::CopyLatex);
    // Ctrl+wheel zooms a read-only text already; the keys do the same, a
    // point at a time. Ctrl+= is Ctrl++ without the Shift.
    auto* larger = new QAction("Larger text", this);
    larger->setObjectName("LargerTextAction");
    larger->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(larger, &QAction::triggered, text_, [this] { text_->zoomIn(1); });
    auto* smaller = new QAction("Smaller text", this);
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

    connect(angle_, &QLineEdit::editingFinished, this, &MatricesWindow::choicesChanged);
    connect(atan2_, &QCheckBox::toggled, this, &MatricesWindow::choicesChanged);
    connect(fullPrecision_, &QCheckBox::toggled, this, &MatricesWindow::choicesChanged);
}

void MatricesWindow::ShowReport(const MatricesReport& report, const QString& lastFault) {
    const QString text = QString::fromStdString(MatricesText(report, NumberRounding(), lastFault.toStdString()));
    if (text_->toPlainText() != text) text_->setPlainText(text);
    latex_ = QString::fromStdString(MatricesLatex(report, NumberRounding()));
}

double MatricesWindow::HandAngleDegrees() const {
    bool isNumber = false;
    const double degrees = angle_->text().trimmed().toDouble(&isNumber);
    return isNumber && std::isfinite(degrees) ? degrees : 3.6;
}

void MatricesWindow::SetHandAngle(double degrees) {
    angle_->setText(QString::fromStdString(ShortestNumberText(degrees)));
}

bool MatricesWindow::UsesAtan2() const { return atan2_->isChecked(); }

Rounding MatricesWindow::NumberRounding() const {
    return fullPrecision_->isChecked() ? kFullPrecision : Rounding(kReadableDecimals);
}

void MatricesWindow::ShowAxisMethod(rotaxis::AxisMethod method) { atan2_->setChecked(method == rotaxis::AxisMethod::Atan2); }

QString MatricesWindow::Text() const { return text_->toPlainText(); }

void MatricesWindow::CopyAll() { QApplication::clipboard()->setText(Text()); }

void MatricesWindow::CopyLatex() { QApplication::clipboard()->setText(latex_); }
