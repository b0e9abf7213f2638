#include "presentation_window.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QStandardPaths>
#include <QTimer>

#include "error_report.h"
#include "file_output.h"
#include "mouse_exploring.h"
#include "presentation_export.h"
#include "save_dialog.h"
#include "rotaxis/engine/presentation_scene.h"

PresentationWindow::PresentationWindow(SceneSource sceneOnShow) : sceneOnShow_(std::move(sceneOnShow)) {
    setObjectName("PresentationWindow");
    setWindowTitle("Presentation");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(160, 90);
    resize(960, 540);
    setFocusPolicy(Qt::StrongFocus);
    decompositionClock_ = new QTimer(this);
    decompositionClock_->setObjectName("DecompositionTimer");
    decompositionClock_->setInterval(DecompositionPlay::kTickMilliseconds);
    connect(decompositionClock_, &QTimer::timeout, this, &PresentationWindow::TickDecomposition);
    auto* mouse = new MouseExploring(*this);
    connect(mouse, &MouseExploring::orbitRequested, this, &PresentationWindow::orbitRequested);
    connect(mouse, &MouseExploring::zoomRequested, this, &PresentationWindow::zoomRequested);
    SetupActions();
}

void PresentationWindow::SetupActions() {
    auto* start = new QAction("Start", this);
    start->setObjectName("StartAction");
    connect(start, &QAction::triggered, this, &PresentationWindow::startRequested);
    addAction(start);

    decompositionAction_ = new QAction("Show the decomposition", this);
    decompositionAction_->setObjectName("ShowDecompositionAction");
    decompositionAction_->setCheckable(true);
    decompositionAction_->setShortcut(Qt::Key_D);
    connect(decompositionAction_, &QAction::toggled, this, &PresentationWindow::ShowDecomposition);
    addAction(decompositionAction_);

    turnedBoxAction_ = new QAction("Show the turn by the check angle", this);
    turnedBoxAction_->setObjectName("ShowTurnedBoxAction");
    turnedBoxAction_->setCheckable(true);
    turnedBoxAction_->setShortcut(Qt::Key_A);
    connect(turnedBoxAction_, &QAction::toggled, this, &PresentationWindow::ShowTurnedBox);
    addAction(turnedBoxAction_);

    auto* corners = new QAction("Label the corners", this);
    corners->setObjectName("LabelCornersAction");
    corners->setCheckable(true);
    connect(corners, &QAction::toggled, this, &PresentationWindow::SetCornerLabels);
    addAction(corners);

    auto* widths = new QMenu("Line width", this);
    widths->setObjectName("LineWidthMenu");
    auto* widthGroup = new QActionGroup(this);
    for (int width = PresentationLook::kThinnest; width <= PresentationLook::kThickest; ++width) {
        QAction* choice = widths->addAction(QString("%1 pixel%2").arg(width).arg(width == 1 ? "" : "s"));
        choice->setObjectName(QString("LineWidth%1Action").arg(width));
        choice->setCheckable(true);
        choice->setChecked(width == look_.lineWidth);
        widthGroup->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, width] { SetLineWidth(width); });
    }
    addAction(widths->menuAction());

    auto* labels = new QAction("Labels", this);
    labels->setObjectName("LabelsAction");
    labels->setCheckable(true);
    labels->setChecked(look_.labels);
    connect(labels, &QAction::toggled, this, &PresentationWindow::SetLabels);
    addAction(labels);

    auto* trace = new QAction("Trace", this);
    trace->setObjectName("TraceAction");
    trace->setCheckable(true);
    trace->setChecked(look_.trace);
    trace->setShortcut(Qt::Key_T);
    connect(trace, &QAction::toggled, this, &PresentationWindow::SetTrace);
    addAction(trace);

    auto* palettes = new QMenu("Colours", this);
    palettes->setObjectName("PaletteMenu");
    auto* paletteGroup = new QActionGroup(this);
    const std::pair<const char*, PresentationLook::Palette> choices[] = {
        {"The program's colours", PresentationLook::Palette::Program},
        {"Colour-blind safe colours", PresentationLook::Palette::ColourBlind}};
    for (const auto& [text, palette] : choices) {
        QAction* choice = palettes->addAction(text);
        choice->setObjectName(palette == PresentationLook::Palette::Program ? "ProgramPaletteAction"
                                                                            : "ColourBlindPaletteAction");
        choice->setCheckable(true);
        choice->setChecked(palette == look_.palette);
        paletteGroup->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, palette = palette] { SetPalette(palette); });
    }
    addAction(palettes->menuAction());

    auto* separator = new QAction(this);
    separator->setSeparator(true);
    addAction(separator);

    auto* save = new QAction(QString::fromUtf8("Save presentation as\u2026"), this);
    save->setObjectName("SavePresentationAction");
    save->setShortcut(QKeySequence::Save);
    save->setShortcutContext(Qt::WindowShortcut);
    connect(save, &QAction::triggered, this, &PresentationWindow::SaveAs);
    addAction(save);

    auto* fullScreen = new QAction("Full screen", this);
    fullScreen->setObjectName("FullScreenAction");
    fullScreen->setShortcut(Qt::Key_F11);
    connect(fullScreen, &QAction::triggered, this, &PresentationWindow::ToggleFullScreen);
    addAction(fullScreen);
    // Esc leaves full screen; it stays out of the menu.
    auto* leave = new QShortcut(Qt::Key_Escape, this);
    leave->setObjectName("LeaveFullScreenShortcut");
    connect(leave, &QShortcut::activated, this, &PresentationWindow::LeaveFullScreen);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

PresentationWindow::Drawn PresentationWindow::SceneOnShow() const { return Described(SceneOnShowUndescribed()); }

PresentationWindow::Drawn PresentationWindow::SceneOnShowUndescribed() const {
    PresentedScene scene = sceneOnShow_();
    if (play_) {
        // The stages play in the view of the scene they start from.
        const StageDrawing stage = DrawStage(*decomposition_, play_->Moment());
        return {scene.view, stage.scene,
                StageCaption{QString::fromStdString(stage.legend), QString::fromStdString(stage.matrix), stage.framed},
                std::nullopt};
    }
    std::optional<StageCaption> caption;
    if (!scene.legend.isEmpty()) caption = StageCaption{scene.legend, {}, {}};
    return {scene.view, std::move(scene.turn), std::move(caption), scene.check};
}

// The first line of the lesson's description heads the legend, when the
// lesson has one, so that the class sees what the scene is about.
PresentationWindow::Drawn PresentationWindow::Described(Drawn drawn) const {
    const QString heading = description_.section('\n', 0, 0).trimmed();
    if (heading.isEmpty()) return drawn;
    StageCaption caption = drawn.caption.value_or(StageCaption{LegendOf(drawn.turn), {}, {}});
    caption.legend = heading + "\n" + caption.legend;
    drawn.caption = std::move(caption);
    return drawn;
}

void PresentationWindow::SetDescription(const QString& description) {
    description_ = description;
    update();
}

void PresentationWindow::paintEvent(QPaintEvent*) {
    const Drawn drawn = SceneOnShow();
    QPainter painter(this);
    // A screen reader hears the legend.
    const QString legend = PaintScene(painter, rect(), *drawn.view, drawn.turn, look_,
                                      drawn.caption ? &*drawn.caption : nullptr, drawn.check ? &*drawn.check : nullptr);
    if (accessibleDescription() != legend) setAccessibleDescription(legend);
}

void PresentationWindow::ShowDecomposition(bool shown) {
    if (shown == ShowingDecomposition()) return;
    if (shown && decompositionSource_) {
        decomposition_ = decompositionSource_();
        play_.emplace(decomposition_->unreadable.empty() ? decomposition_->by.formed : 0);
        if (!decompositionByHand_) decompositionClock_->start();
    } else {
        decomposition_.reset();
        play_.reset();
        decompositionClock_->stop();
    }
    decompositionAction_->setChecked(ShowingDecomposition());
    update();
}

void PresentationWindow::TickDecomposition() {
    if (!play_) return;
    play_->Tick();
    // Nothing moves after the last stage: the clock rests.
    if (play_->AtEnd()) decompositionClock_->stop();
    update();
}

namespace {

// The keys of the decomposition, without modifiers: Ctrl and the arrows
// still turn the view.
bool IsDecompositionKey(const QKeyEvent& key) {
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    return key.key() == Qt::Key_Right || key.key() == Qt::Key_Left || key.key() == Qt::Key_Space ||
           key.key() == Qt::Key_Escape;
}

}  // namespace

bool PresentationWindow::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && ShowingDecomposition() &&
        IsDecompositionKey(*static_cast<QKeyEvent*>(event))) {
        // The key comes to keyPressEvent instead of the shortcut.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void PresentationWindow::keyPressEvent(QKeyEvent* event) {
    if (!play_ || !IsDecompositionKey(*event)) return QWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape) return ShowDecomposition(false);
    if (event->key() == Qt::Key_Right) {
        play_->StepForward();
    } else if (event->key() == Qt::Key_Left) {
        play_->StepBack();
    } else {
        play_->TogglePause();
    }
    // A step after the end may move again.
    if (!play_->AtEnd() && !decompositionByHand_) decompositionClock_->start();
    update();
}

void PresentationWindow::SetLineWidth(int width) {
    look_.lineWidth = width;
    update();
}

void PresentationWindow::SetLabels(bool shown) {
    look_.labels = shown;
    update();
}

void PresentationWindow::SetTrace(bool shown) {
    look_.trace = shown;
    update();
}

void PresentationWindow::ShowTurnedBox(bool shown) {
    look_.turnedBox = shown;
    turnedBoxAction_->setChecked(shown);
    update();
}

void PresentationWindow::SetCornerLabels(bool shown) {
    look_.cornerLabels = shown;
    update();
}

void PresentationWindow::SetPalette(PresentationLook::Palette palette) {
    look_.palette = palette;
    update();
}

void PresentationWindow::ToggleFullScreen() { setWindowState(windowState() ^ Qt::WindowFullScreen); }

void PresentationWindow::LeaveFullScreen() {
    if (isFullScreen()) setWindowState(windowState() & ~Qt::WindowFullScreen);
}

QString PresentationWindow::SaveTo(const QString& path, QSize pngSize, std::optional<DrawingFormat> format,
                                   std::optional<HandoutPage> page) const {
    if (!format) format = DrawingFormatOf(path.toStdString());
    if (!format) return "the file's type is not .png, .svg or .pdf";
    const QSize size = *format == DrawingFormat::Png ? pngSize : ToQSize(DefaultDrawingSize(look_.style));
    // What the window shows: the turn, the fields, or the stage of the
    // decomposition. A handout's caption says what the lesson is about and
    // what the drawing shows, in words for paper, so the legend does not.
    const bool handingOut = page && handoutCaptionSource_;
    const Drawn drawn = handingOut ? SceneOnShowUndescribed() : SceneOnShow();
    std::optional<Handout> handout;
    if (handingOut) {
        QString shown = drawn.caption ? drawn.caption->legend : LegendOf(drawn.turn);
        if (shown == QString::fromStdString(FieldsSceneLegend())) shown = QString::fromStdString(FieldsSceneOnPaper());
        handout = Handout{*page, handoutCaptionSource_(shown)};
    }
    return WriteDrawing(path, *format, size, *drawn.view, drawn.turn, look_, drawn.caption ? &*drawn.caption : nullptr,
                        drawn.check ? &*drawn.check : nullptr, handout ? &*handout : nullptr);
}

void PresentationWindow::SaveAs() {
    const QString pictures = StartingFolder(QStandardPaths::PicturesLocation);
    struct Type {
        SaveType type;
        DrawingFormat format;
        std::optional<HandoutPage> page;
    };
    const Type types[] = {{{"PNG pictures", "png"}, DrawingFormat::Png, std::nullopt},
                          {{"SVG drawings", "svg"}, DrawingFormat::Svg, std::nullopt},
                          {{"PDF documents", "pdf"}, DrawingFormat::Pdf, std::nullopt},
                          {{"PDF handouts, A4", "pdf"}, DrawingFormat::Pdf, HandoutPage{Paper::A4}},
                          {{"PDF handouts, Letter", "pdf"}, DrawingFormat::Pdf, HandoutPage{Paper::Letter}}};
    std::vector<SaveType> offered;
    for (const Type& type : types) offered.push_back(type.type);
    const std::optional<SaveChoice> choice =
        AskSaveName(this, "Save presentation as", QDir(pictures).filePath("rotaxis-presentation.png"), offered);
    if (!choice) return;
    const QString& path = choice->path;
    const Type& chosen = types[choice->type];
    // A device or a pipe keeps its name: the chosen type says the format.
    const DrawingFormat format = DrawingFormatOf(path.toStdString()).value_or(chosen.format);
    QSize size = ToQSize(DefaultDrawingSize(look_.style));
    if (format == DrawingFormat::Png) {
        bool given = false;
        const QString text = QInputDialog::getText(this, "Picture size", "Width x height in pixels:", QLineEdit::Normal,
                                                   QString("%1x%2").arg(size.width()).arg(size.height()), &given);
        if (!given) return;
        const std::optional<PixelSize> sized = ParseDrawingSize(text.toStdString());
        if (!sized) {
            ShowErrorBox(this, QString("Cannot save %1: the size '%2' is not WIDTHxHEIGHT from 1 to %3 pixels")
                                   .arg(QDir::toNativeSeparators(path), text, QString::number(kLargestDrawingSide)));
            return;
        }
        size = ToQSize(*sized);
    }
    const QString problem = SaveTo(path, size, format, format == DrawingFormat::Pdf ? chosen.page : std::nullopt);
    if (!problem.isEmpty())
        ShowErrorBox(this, QString("Cannot save %1: %2").arg(QDir::toNativeSeparators(path), problem));
}
