#include "view_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QStandardPaths>

#include "error_report.h"
#include "lesson_file.h"
#include "mouse_exploring.h"
#include "picture_file.h"
#include "picture_widget.h"
#include "rotaxis/animation.h"
#include "rotaxis/engine/explore.h"
#include "rotaxis/engine/view_texts.h"
#include "save_dialog.h"
#include "ui_fonts.h"

ViewWindow::ViewWindow(rotaxis::TDraw3D& view) : draw3d_(view) {
    setObjectName("Draw3D");
    setWindowTitle("3-D View Window ");
    setFont(SansSerifFont(10));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    panel_ = new QFrame(this);
    panel_->setObjectName("Panel");
    panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel_->setGeometry(0, 0, 500, 500);

    // The picture sits one pixel inside the panel's bevel, so the panel shows
    // its columns and rows 0 to 498.
    image_ = new PictureWidget(draw3d_.Image, panel_);
    image_->setObjectName("Image");
    image_->setGeometry(1, 1, 498, 498);
    image_->setAccessibleName("Picture of the turn");
    image_->setAccessibleDescription(kPictureBeforeFirstStart);

    // A second image control, hidden and never drawn on, which the window has
    // always had.
    auto* memoryImage = new QLabel(panel_);
    memoryImage->setObjectName("MemoryImage");
    memoryImage->setGeometry(1, 1, 498, 498);
    memoryImage->hide();

    // Marking the changed pixels for repainting shows them when events are
    // next processed; a line repaints only the pixels it touched.
    draw3d_.Image.SetChangeListener([this](const rotaxis::PixelRect& changed) {
        if (!changed.Empty()) image_->update(changed.x, changed.y, changed.width, changed.height);
        emit pictureChanged();
    });

    auto* mouse = new MouseExploring(*this);
    connect(mouse, &MouseExploring::orbitRequested, this, &ViewWindow::orbitRequested);
    connect(mouse, &MouseExploring::zoomRequested, this, &ViewWindow::zoomRequested);
    SetupActions();
    setGeometry(311, 91, 500, 500);
    show();
}

ViewWindow::~ViewWindow() { draw3d_.Image.SetChangeListener(nullptr); }

// Every action has a key and stands in the context menu with it.
void ViewWindow::SetupActions() {
    auto action = [this](const char* name, const QString& text, const QKeySequence& key, auto&& whenTriggered) {
        auto* added = new QAction(text, this);
        added->setObjectName(name);
        added->setShortcut(key);
        connect(added, &QAction::triggered, this, whenTriggered);
        addAction(added);
        return added;
    };
    auto separator = [this] {
        auto* line = new QAction(this);
        line->setSeparator(true);
        addAction(line);
    };

    action("SavePictureAction", QString::fromUtf8("Save picture as\u2026"), QKeySequence::Save,
           &ViewWindow::SavePictureAs);
    action("SaveAnimationAction", QString::fromUtf8("Save animation as\u2026"), Qt::CTRL | Qt::SHIFT | Qt::Key_S,
           [this] { emit saveAnimationRequested(); });
    separator();
    action("OpenLessonAction", QString::fromUtf8("Open lesson\u2026"), QKeySequence::Open,
           [this] { emit openLessonRequested(); });
    action("SaveLessonAction", QString::fromUtf8("Save lesson as\u2026"), QKeySequence(),
           [this] { emit saveLessonRequested(); });
    auto* examples = new QMenu("Examples", this);
    examples->setObjectName("ExamplesMenu");
    for (const QFileInfo& file : QDir(":/examples").entryInfoList({"*.rotaxis"}, QDir::Files, QDir::Name)) {
        const LessonReading example = LoadLesson(file.filePath());
        QAction* choice = examples->addAction(
            example.lesson.description.empty() ? file.baseName() : QString::fromStdString(example.lesson.description));
        choice->setObjectName(file.baseName());
        connect(choice, &QAction::triggered, this, [this, path = file.filePath()] { emit lessonChosen(path); });
    }
    addAction(examples->menuAction());
    action("ResetAction", "Reset every field", QKeySequence(), [this] { emit resetRequested(); });
    action("AboutLessonAction", QString::fromUtf8("About this lesson\u2026"), QKeySequence(),
           [this] { emit aboutLessonRequested(); });
    auto* strict = new QAction("Check what is typed", this);
    strict->setObjectName("StrictInputAction");
    strict->setCheckable(true);
    connect(strict, &QAction::triggered, this, &ViewWindow::strictInputToggled);
    addAction(strict);
    action("ShowMatricesAction", QString::fromUtf8("Show matrices\u2026"), Qt::Key_F2,
           [this] { emit matricesRequested(); });
    action("PresentationAction", QString::fromUtf8("Presentation…"), Qt::Key_F5,
           [this] { emit presentationRequested(); });
    separator();
    action("PauseAction", "Start, pause or resume the turn", Qt::Key_Space, [this] { emit startOrPauseRequested(); });
    action("StepForwardAction", "Step forward", Qt::Key_Right, [this] { emit stepRequested(1); });
    action("StepBackAction", "Step back", Qt::Key_Left, [this] { emit stepRequested(-1); });
    action("FinishedAction", "Finished picture", Qt::Key_End, [this] { emit finishedRequested(); });
    separator();
    action("TurnLeftAction", "Turn the view left", Qt::CTRL | Qt::Key_Left,
           [this] { emit orbitRequested(-kKeyTurnDegrees, 0); });
    action("TurnRightAction", "Turn the view right", Qt::CTRL | Qt::Key_Right,
           [this] { emit orbitRequested(kKeyTurnDegrees, 0); });
    action("TurnUpAction", "Look from higher up", Qt::CTRL | Qt::Key_Up,
           [this] { emit orbitRequested(0, kKeyTurnDegrees); });
    action("TurnDownAction", "Look from lower down", Qt::CTRL | Qt::Key_Down,
           [this] { emit orbitRequested(0, -kKeyTurnDegrees); });
    action("ZoomInAction", "Zoom in", Qt::Key_Plus, [this] { emit zoomRequested(1); });
    action("ZoomOutAction", "Zoom out", Qt::Key_Minus, [this] { emit zoomRequested(-1); });
    action("HomeAction", "Initial view", Qt::Key_Home, [this] { emit homeRequested(); });
    action("FitAction", "Fit the trace", Qt::Key_F, [this] { emit fitRequested(); });
    separator();

    auto* projection = new QMenu("Projection", this);
    projection->setObjectName("ProjectionMenu");
    auto* kinds = new QActionGroup(this);
    const std::pair<const char*, rotaxis::Projection> choices[] = {{"Parallel", rotaxis::Projection::Parallel},
                                                                   {"Central", rotaxis::Projection::Central},
                                                                   {"Spherical", rotaxis::Projection::Spherical}};
    for (const auto& [text, kind] : choices) {
        QAction* choice = projection->addAction(text);
        choice->setObjectName(QString("%1ProjectionAction").arg(text));
        choice->setCheckable(true);
        choice->setChecked(kind == rotaxis::Projection::Parallel);
        kinds->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, kind = kind] { emit projectionChosen(kind); });
    }
    addAction(projection->menuAction());
    action("EyeDistanceAction", QString::fromUtf8("Eye distance\u2026"), QKeySequence(),
           [this] { emit eyeDistanceRequested(); });
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void ViewWindow::ShowCaption(std::optional<int> step, bool paused) {
    const QString caption = QString::fromStdString(ViewCaption(step, paused));
    if (windowTitle() != caption) setWindowTitle(caption);
}

void ViewWindow::DescribePicture(const QString& description) {
    if (image_->accessibleDescription() != description) image_->setAccessibleDescription(description);
}

void ViewWindow::ShowProjection(rotaxis::Projection kind) {
    const char* names[] = {"ParallelProjectionAction", "CentralProjectionAction", "SphericalProjectionAction"};
    if (auto* choice = findChild<QAction*>(names[static_cast<int>(kind)])) choice->setChecked(true);
}

void ViewWindow::ShowStrictInput(bool on) { findChild<QAction*>("StrictInputAction")->setChecked(on); }

void ViewWindow::SetPictureSize(int W, int H) {
    panel_->resize(W, H);
    draw3d_.SetPictureSize(W, H);
    image_->resize(W, H);
    image_->show();
}

QString ViewWindow::SavePicture(const QString& path) const { return WritePicturePng(draw3d_.Image, path); }

void ViewWindow::SavePictureAs() {
    const QString pictures = StartingFolder(QStandardPaths::PicturesLocation);
    const std::optional<SaveChoice> choice =
        AskSaveName(this, "Save picture as", QDir(pictures).filePath("rotaxis.png"), {{"PNG pictures", "png"}});
    if (!choice) return;
    const QString& path = choice->path;
    const QString problem = SavePicture(path);
    if (!problem.isEmpty())
        ShowErrorBox(this, QString("Cannot save %1: %2").arg(QDir::toNativeSeparators(path), problem));
}

void ViewWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closing();
}
