/*
 * Builds the window that shows the session's picture and carries its context menu, and ties both
 * to SessionModel. Control runs two ways: the model's signals come in and refresh the title, the
 * screen reader's description and the changed pixels, while closing, resizing and the eye's
 * distance go out as calls on the session. Menu choices that belong elsewhere leave as signals of
 * the window. The controls must exist before the model's signals are connected, because the slots
 * use image_ without testing it.
 */
#include "view_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>

#include "error_report.h"
#include "lesson_file.h"
#include "mouse_exploring.h"
#include "picture_file.h"
#include "picture_widget.h"
#include "rotaxis/engine/command_line.h"
#include "rotaxis/engine/number_format.h"
#include "save_dialog.h"
#include "session_actions.h"
#include "session_model.h"
#include "ui_fonts.h"
#include "rotaxis/engine/window_texts.h"

using namespace rotaxis;

ViewWindow::ViewWindow(SessionModel& model) : model_(model) {
    SetupControls();
    SetupActions();
    new MouseExploring(*this, model_);
    connect(&model_, &SessionModel::pictureChanged, this, &ViewWindow::ShowPictureChange);
    connect(&model_, &SessionModel::captionChanged, this, &ViewWindow::ShowCaption);
    connect(&model_, &SessionModel::ended, this, &QWidget::hide);
    // Set before show(), so the window first appears at this place; Qt delivers the resize event
    // of a hidden widget when it is shown, and that event gives the session its first view size.
    setGeometry(311, 91, 500, 500);
    show();
}

void ViewWindow::SetupControls() {
    setObjectName("Draw3D");
    setWindowTitle("3-D View Window ");
    setFont(SansSerifFont(10));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    // The panel and the picture control take the picture's size and do not
    // follow the window's afterwards.
    const rotaxis::Session& session = model_.Session();
    // The panel belongs to the window and the picture to the panel through Qt's parents, so
    // neither is deleted by hand.
    panel_ = new QFrame(this);
    panel_->setObjectName("Panel");
    panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel_->setGeometry(0, 0, session.PictureWidth(), session.PictureHeight());

    // The picture sits one pixel inside the panel's bevel, so the panel shows
    // its columns and rows 0 to 498.
    image_ = new PictureWidget(session.View().Image, panel_);
    image_->setObjectName("Image");
    image_->setGeometry(1, 1, session.PictureWidth(), session.PictureHeight());
    image_->setAccessibleName(TextOf(WindowText::PictureName));
    image_->setAccessibleDescription(QString::fromStdString(session.PictureDescription()));

    // A second image control, hidden and never drawn on, which the window has
    // always had.
    auto* memoryImage = new QLabel(panel_);
    memoryImage->setObjectName("MemoryImage");
    memoryImage->setGeometry(1, 1, 498, 498);
    memoryImage->hide();
}

// Every action stands in the context menu with its key; the examples follow
// "Save lesson as…".
void ViewWindow::SetupActions() {
    actions_ = new SessionActions(model_, rotaxis::ActionPlace::View, *this);
    connect(actions_, &SessionActions::frontEndRequested, this, &ViewWindow::DoFrontEndAction);
    auto* examples = new QMenu("Examples", this);
    examples->setObjectName("ExamplesMenu");
    for (const QFileInfo& file : QDir(":/examples").entryInfoList({"*.rotaxis"}, QDir::Files, QDir::Name)) {
        const LessonReading example = LoadExample(file.filePath());
        QAction* choice = examples->addAction(
            example.lesson.description.empty() ? file.baseName() : QString::fromStdString(example.lesson.description));
        choice->setObjectName(file.baseName());
        // The path is captured by value: `file` is gone once the loop moves on, long before the
        // user picks an example.
        connect(choice, &QAction::triggered, this, [this, path = file.filePath()] { emit exampleChosen(path); });
    }
    // insertAction puts the submenu before the Reset action, so that action must already be on the
    // window, which is why SessionActions is made first.
    insertAction(actions_->Action("ResetAction"), examples->menuAction());
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

// An id that is not one of the two handled here is passed on unchanged, so a new action of the
// front end needs no branch unless this window itself does it.
void ViewWindow::DoFrontEndAction(const QString& id) {
    if (id == "SavePictureAction") {
        SavePictureAs();
    } else if (id == "EyeDistanceAction") {
        AskEyeDistance();
    } else {
        emit frontEndRequested(id);
    }
}

void ViewWindow::ShowCaption() {
    const rotaxis::Session& session = model_.Session();
    const QString caption = QString::fromStdString(session.Caption());
    // captionChanged can come when only one of the two texts differs, so each is compared first
    // and an unchanged one is left alone.
    if (windowTitle() != caption) setWindowTitle(caption);
    const QString description = QString::fromStdString(session.PictureDescription());
    if (image_->accessibleDescription() != description) image_->setAccessibleDescription(description);
}

// Marking the changed pixels for repainting shows them when events are next
// processed; a line repaints only the pixels it touched.
void ViewWindow::ShowPictureChange(const QRect& area) { image_->update(area); }

void ViewWindow::AskEyeDistance() {
    rotaxis::Session& session = model_.Session();
    bool given = false;
    const QString offered = QString::fromStdString(ShortestNumberText(session.EyeDistance()));
    const QString text =
        QInputDialog::getText(this, TextOf(WindowText::EyeDistanceTitle), kEyeDistanceQuestion, QLineEdit::Normal, offered, &given);
    // `given` is what tells Cancel from an empty entry: both return an empty text, but only the
    // entry should go on to the session and draw a warning.
    if (!given) return;
    const std::string warning = session.SetEyeDistance(text.toStdString());
    if (warning.empty()) return;
    QMessageBox box(QMessageBox::Warning, TextOf(WindowText::EyeDistanceTitle), QString::fromStdString(warning),
                    QMessageBox::Ok, this);
    // The warning quotes what was typed: plain text, whatever it looks like.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString ViewWindow::SavePicture(const QString& path) const {
    return WritePicturePng(model_.Session().View().Image, path);
}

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

// Accepting the event hides the window, which by default does not delete it, so the session can
// still play its runs to the end; the model's ended signal follows from the session, not from this
// event.
void ViewWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    model_.Session().EndWhenRunsDone();
}

void ViewWindow::resizeEvent(QResizeEvent* event) {
    // Qt has already given the widget its new size when this event arrives, so width() and
    // height() are the new ones.
    model_.Session().SetViewSize(width(), height());
    QWidget::resizeEvent(event);
}
