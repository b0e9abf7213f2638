/*
 * Shows the session's scene in a window, full screen if wanted, and saves what is on show as a
 * picture, a drawing or a handout. The session holds the state: each paint and each save asks it
 * for the scene anew. The model's signals call for a repaint and start or stop the decomposition's
 * clock, whose ticks go back to the session. Keys are looked up among the session's actions first,
 * and the actions for saving and full screen come back to the window by their id.
 */
#include "presentation_window.h"

#include <QAction>
#include <QDir>
#include <QInputDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <QStandardPaths>
#include <QTimer>

#include "error_report.h"
#include "file_output.h"
#include "mouse_exploring.h"
#include "presentation_export.h"
#include "rotaxis/engine/presentation_scene.h"
#include "save_dialog.h"
#include "session_actions.h"
#include "session_model.h"
#include "rotaxis/engine/window_texts.h"

using namespace rotaxis;

PresentationWindow::PresentationWindow(SessionModel& model) : model_(model) {
    setObjectName("PresentationWindow");
    setWindowTitle(TextOf(WindowText::PresentationTitle));
    // Qt then does not clear the window before a paint, so paintEvent has to cover all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(160, 90);
    resize(960, 540);
    setFocusPolicy(Qt::StrongFocus);
    // Created at rest; FollowDecomposition starts it when the session has something to move.
    decompositionClock_ = new QTimer(this);
    decompositionClock_->setObjectName("DecompositionTimer");
    decompositionClock_->setInterval(DecompositionPlay::kTickMilliseconds);
    connect(decompositionClock_, &QTimer::timeout, this, &PresentationWindow::TickDecomposition);
    new MouseExploring(*this, model_);
    // SaveTo calls this with the words for what is shown. It reads the session at that moment, so
    // the lines fit the lesson as it is when saved.
    handoutCaptionSource_ = [this](const QString& shown) {
        const rotaxis::Session& session = model_.Session();
        QStringList lines;
        for (const std::string& line :
             HandoutCaption(session.TextsToRead(), session.Method(), session.Description(), shown.toStdString()))
            lines << QString::fromStdString(line);
        return lines;
    };
    SetupActions();
    // It follows the picture as it changes, line by line, the caption's
    // step, and whatever else it shows: the fields, the look, the
    // decomposition.
    connect(&model_, &SessionModel::pictureChanged, this, qOverload<>(&QWidget::update));
    connect(&model_, &SessionModel::captionChanged, this, qOverload<>(&QWidget::update));
    // This one needs no update() of its own, since FollowDecomposition ends with a repaint.
    connect(&model_, &SessionModel::presentationChanged, this, &PresentationWindow::FollowDecomposition);
}

// The session's actions of the Presentation, headed by Start; the front end
// saves and goes full screen itself.
void PresentationWindow::SetupActions() {
    actions_ = new SessionActions(model_, rotaxis::ActionPlace::Presentation, *this);
    connect(actions_, &SessionActions::frontEndRequested, this, &PresentationWindow::DoFrontEndAction);
    // Esc leaves full screen; it stays out of the menu.
    auto* leave = new QShortcut(Qt::Key_Escape, this);
    leave->setObjectName("LeaveFullScreenShortcut");
    connect(leave, &QShortcut::activated, this, &PresentationWindow::LeaveFullScreen);
    // Qt builds this menu from the widget's QActions; a QShortcut is not one, which keeps Esc out
    // of it.
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

// An id other than these two is passed over without effect.
void PresentationWindow::DoFrontEndAction(const QString& id) {
    if (id == "SavePresentationAction") {
        SaveAs();
    } else if (id == "FullScreenAction") {
        ToggleFullScreen();
    }
}

const PresentationLook& PresentationWindow::Look() const { return model_.Session().Look(); }

// Takes the scene from the session and, if it has a caption, turns that into the painter's Qt
// form. Without one, drawn.caption stays empty and the callers hand on a null pointer.
PresentationWindow::Drawn PresentationWindow::SceneOnShow(bool headed) const {
    Drawn drawn{model_.Session().Presentation(headed), std::nullopt};
    if (const std::optional<DrawingCaption>& caption = drawn.scene.caption) {
        drawn.caption = StageCaption{QString::fromStdString(caption->legend), QString::fromStdString(caption->matrix),
                                     caption->framed};
    }
    return drawn;
}

void PresentationWindow::paintEvent(QPaintEvent*) {
    const Drawn drawn = SceneOnShow(true);
    const rotaxis::PresentationScene& scene = drawn.scene;
    QPainter painter(this);
    // A screen reader hears the legend.
    const QString legend = PaintScene(painter, rect(), *scene.view, scene.turn, Look(),
                                      drawn.caption ? &*drawn.caption : nullptr, scene.check ? &*scene.check : nullptr);
    // Set only when it differs, so that repaints under the same legend do not announce it again.
    if (accessibleDescription() != legend) setAccessibleDescription(legend);
}

bool PresentationWindow::ShowingDecomposition() const { return model_.Session().ShowingDecomposition(); }

// From here on the clock stays off, because FollowDecomposition checks this flag before starting
// it and nothing here clears it. Moves then come from calls to TickDecomposition.
void PresentationWindow::DriveDecompositionByHand() {
    decompositionByHand_ = true;
    decompositionClock_->stop();
}

void PresentationWindow::TickDecomposition() { model_.Session().TickDecomposition(); }

DecompositionMoment PresentationWindow::Moment() const { return model_.Session().Moment(); }

bool PresentationWindow::DecompositionPaused() const { return model_.Session().DecompositionPaused(); }

// The clock runs while a factor may move, paused or not; after the last
// stage it rests, and a step back may set it going again.
void PresentationWindow::FollowDecomposition() {
    if (model_.Session().DecompositionClockRunning() && !decompositionByHand_) {
        // Starting a running QTimer begins its interval again, so signals arriving faster than the
        // interval would keep it from ever firing.
        if (!decompositionClock_->isActive()) decompositionClock_->start();
    } else {
        decompositionClock_->stop();
    }
    // Needed in both cases, as the signal also stands for changes that leave the clock alone, such
    // as a new look.
    update();
}

// Finds the enabled action for a key, or null. Plus on the keypad arrives with the keypad
// modifier; with that removed it makes the same sequence as the other plus key, while Ctrl and
// Shift still count.
QAction* PresentationWindow::OwnActionFor(const QKeyEvent& key) const {
    // The keypad's keys are the keys.
    const QKeySequence sequence(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    return actions_->EnabledActionFor(sequence);
}

// Qt sends ShortcutOverride before it tries a key as a shortcut, and accepting it makes the key
// arrive as a plain key press. The lookup is the one keyPressEvent uses, so a key claimed here
// finds its action there.
bool PresentationWindow::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && OwnActionFor(*static_cast<QKeyEvent*>(event))) {
        // The key comes to keyPressEvent instead of the shortcut.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void PresentationWindow::keyPressEvent(QKeyEvent* event) {
    if (QAction* own = OwnActionFor(*event)) {
        own->trigger();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Flips the one bit and keeps the others, so a maximised window is maximised again after full
// screen.
void PresentationWindow::ToggleFullScreen() { setWindowState(windowState() ^ Qt::WindowFullScreen); }

// Clears the bit instead of flipping it, so Esc in an ordinary window cannot switch full screen
// on.
void PresentationWindow::LeaveFullScreen() {
    if (isFullScreen()) setWindowState(windowState() & ~Qt::WindowFullScreen);
}

// Saves without asking anything and returns the problem, or an empty text on success. A format
// passed in wins over the path's ending; a page makes the drawing a handout.
QString PresentationWindow::SaveTo(const QString& path, QSize pngSize, std::optional<DrawingFormat> format,
                                   std::optional<HandoutPage> page) const {
    if (!format) format = DrawingFormatOf(path.toStdString());
    if (!format) return "the file's type is not .png, .svg or .pdf";
    // Only a PNG takes the size from the caller; the other formats use the default for the look's
    // style.
    const QSize size = *format == DrawingFormat::Png ? pngSize : ToQSize(DefaultDrawingSize(Look().style));
    // What the window shows: the turn, the fields, or the stage of the
    // decomposition. A handout's caption says what the lesson is about and
    // what the drawing shows, in words for paper, so the legend does not.
    const Drawn drawn = SceneOnShow(!page);
    const rotaxis::PresentationScene& scene = drawn.scene;
    std::optional<Handout> handout;
    if (page) {
        QString shown = drawn.caption ? drawn.caption->legend : LegendOf(scene.turn);
        // The fields' legend is recognised by its exact text and exchanged for the wording meant
        // for paper; other legends go into the caption unchanged.
        if (shown == QString::fromStdString(FieldsSceneLegend())) shown = QString::fromStdString(FieldsSceneOnPaper());
        handout = Handout{*page, handoutCaptionSource_(shown)};
    }
    // The pointers lead to locals of this function, which outlive the call.
    return WriteDrawing(path, *format, size, *scene.view, scene.turn, Look(), drawn.caption ? &*drawn.caption : nullptr,
                        scene.check ? &*scene.check : nullptr, handout ? &*handout : nullptr);
}

void PresentationWindow::SaveAs() {
    const QString pictures = StartingFolder(QStandardPaths::PicturesLocation);
    struct Type {
        SaveType type;
        DrawingFormat format;
        std::optional<HandoutPage> page;
    };
    // The last three share the ending "pdf", so only the position of the choice tells a plain PDF
    // from a handout.
    const Type types[] = {{{"PNG pictures", "png"}, DrawingFormat::Png, std::nullopt},
                          {{"SVG drawings", "svg"}, DrawingFormat::Svg, std::nullopt},
                          {{"PDF documents", "pdf"}, DrawingFormat::Pdf, std::nullopt},
                          {{"PDF handouts, A4", "pdf"}, DrawingFormat::Pdf, HandoutPage{Paper::A4}},
                          {{"PDF handouts, Letter", "pdf"}, DrawingFormat::Pdf, HandoutPage{Paper::Letter}}};
    // Filled in the order of `types`, because the index that comes back is used on that array.
    std::vector<SaveType> offered;
    for (const Type& type : types) offered.push_back(type.type);
    const std::optional<SaveChoice> choice =
        AskSaveName(this, "Save presentation as", QDir(pictures).filePath("rotaxis-presentation.png"), offered);
    if (!choice) return;
    const QString& path = choice->path;
    const Type& chosen = types[choice->type];
    // A device or a pipe keeps its name: the chosen type says the format.
    const DrawingFormat format = DrawingFormatOf(path.toStdString()).value_or(chosen.format);
    QSize size = ToQSize(DefaultDrawingSize(Look().style));
    if (format == DrawingFormat::Png) {
        // Tells a cancelled dialog, which ends the saving silently, from an empty text, which goes
        // on to be parsed.
        bool given = false;
        const QString text = QInputDialog::getText(this, "Picture size", "Width x height in pixels:", QLineEdit::Normal,
                                                   QString("%1x%2").arg(size.width()).arg(size.height()), &given);
        if (!given) return;
        const std::optional<PixelSize> sized = ParseDrawingSize(text.toStdString());
        if (!sized) {
            // All three values go into one arg() call, so a "%2" inside the path or the typed text
            // is not taken for a placeholder.
            ShowErrorBox(this, QString("Cannot save %1: the size '%2' is not WIDTHxHEIGHT from 1 to %3 pixels")
                                   .arg(QDir::toNativeSeparators(path), text, QString::number(kLargestDrawingSide)));
            return;
        }
        size = ToQSize(*sized);
    }
    // The page goes along only if the format is still PDF: an A4 handout chosen with a name that
    // means SVG is saved as a plain SVG.
    const QString problem = SaveTo(path, size, format, format == DrawingFormat::Pdf ? chosen.page : std::nullopt);
    if (!problem.isEmpty())
        ShowErrorBox(this, QString("Cannot save %1: %2").arg(QDir::toNativeSeparators(path), problem));
}
