#include "presentation_window.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QInputDialog>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QStandardPaths>

#include "error_report.h"
#include "file_output.h"
#include "presentation_export.h"
#include "save_dialog.h"

PresentationWindow::PresentationWindow(const rotaxis::TDraw3D& view, TurnSource turnOnShow)
    : view_(view), turnOnShow_(std::move(turnOnShow)) {
    setObjectName("PresentationWindow");
    setWindowTitle("Presentation");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(160, 90);
    resize(960, 540);
    SetupActions();
}

void PresentationWindow::SetupActions() {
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

void PresentationWindow::paintEvent(QPaintEvent*) {
    const std::optional<rotaxis::TurnShown> turn = turnOnShow_();
    QPainter painter(this);
    PaintScene(painter, rect(), view_, turn, look_);
    // A screen reader hears the legend.
    const QString legend = LegendOf(turn);
    if (accessibleDescription() != legend) setAccessibleDescription(legend);
}

void PresentationWindow::SetLineWidth(int width) {
    look_.lineWidth = width;
    update();
}

void PresentationWindow::SetLabels(bool shown) {
    look_.labels = shown;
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

QString PresentationWindow::SaveTo(const QString& path, QSize pngSize, std::optional<DrawingFormat> format) const {
    if (!format) format = DrawingFormatOf(path.toStdString());
    if (!format) return "the file's type is not .png, .svg or .pdf";
    const QSize size = *format == DrawingFormat::Png ? pngSize : ToQSize(DefaultDrawingSize(look_.style));
    return WriteDrawing(path, *format, size, view_, turnOnShow_(), look_);
}

void PresentationWindow::SaveAs() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    static constexpr DrawingFormat kFormats[] = {DrawingFormat::Png, DrawingFormat::Svg, DrawingFormat::Pdf};
    const std::optional<SaveChoice> choice =
        AskSaveName(this, "Save presentation as", QDir(pictures).filePath("rotaxis-presentation.png"),
                    {{"PNG pictures", "png"}, {"SVG drawings", "svg"}, {"PDF documents", "pdf"}});
    if (!choice) return;
    const QString& path = choice->path;
    // A device or a pipe keeps its name: the chosen type says the format.
    const DrawingFormat format = DrawingFormatOf(path.toStdString()).value_or(kFormats[choice->type]);
    QSize size = ToQSize(DefaultDrawingSize(look_.style));
    if (format == DrawingFormat::Png) {
        bool given = false;
        const QString text = QInputDialog::getText(this, "Picture size", "Width x height in pixels:", QLineEdit::Normal,
                                                   QString("%1x%2").arg(size.width()).arg(size.height()), &given);
        if (!given) return;
        const std::optional<PixelSize> chosen = ParseDrawingSize(text.toStdString());
        if (!chosen) {
            ShowErrorBox(this, QString("Cannot save %1: the size '%2' is not WIDTHxHEIGHT from 1 to %3 pixels")
                                   .arg(QDir::toNativeSeparators(path), text, QString::number(kLargestDrawingSide)));
            return;
        }
        size = ToQSize(*chosen);
    }
    const QString problem = SaveTo(path, size, format);
    if (!problem.isEmpty()) ShowErrorBox(this, QString("Cannot save %1: %2").arg(QDir::toNativeSeparators(path), problem));
}
