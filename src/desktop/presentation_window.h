#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "presentation_painter.h"
#include "rotaxis/engine/decomposition_show.h"
#include "rotaxis/engine/handout.h"
#include "rotaxis/engine/drawing_format.h"

class QAction;
class QTimer;

// What the Presentation draws when no decomposition plays: the scene in its
// view, which outlives the drawing, and the legend when it is not the turn's.
struct PresentedScene {
    const rotaxis::TDraw3D* view = nullptr;
    std::optional<rotaxis::TurnShown> turn;
    QString legend;
    CheckShown check;  // the Matrices window's hand check, by its method
};

// The Presentation window: the scene drawn again for a projector, as large
// as the window, with thick antialiased lines, labels and the step on show.
// It follows the turn and the view as the 500 x 500 picture does, or shows
// the fields before a Start, and never changes that picture.
class PresentationWindow : public QWidget {
    Q_OBJECT

public:
    using SceneSource = std::function<PresentedScene()>;
    // The fields, the hand-check angle and the axis method as they stand.
    using DecompositionSource = std::function<DecompositionShow()>;
    // A handout's caption for a drawing that shows `shown` (its legend).
    using HandoutCaptionSource = std::function<QStringList(const QString& shown)>;

    // Draws what `sceneOnShow` tells at each repaint.
    explicit PresentationWindow(SceneSource sceneOnShow);

    const PresentationLook& Look() const { return look_; }
    // The box turned by the hand-check angle (A, or the context menu), shown
    // or not.
    void ShowTurnedBox(bool shown);

    // The decomposition mode (D, or the context menu): the factors of the
    // turn by the hand-check angle played on the scene, from what `source`
    // gives on entering. Its clock ticks every
    // DecompositionPlay::kTickMilliseconds, unless it is driven by hand.
    void SetDecompositionSource(DecompositionSource source) { decompositionSource_ = std::move(source); }
    void SetHandoutCaptionSource(HandoutCaptionSource source) { handoutCaptionSource_ = std::move(source); }
    void ShowDecomposition(bool shown);
    bool ShowingDecomposition() const { return play_.has_value(); }
    void DriveDecompositionByHand() { decompositionByHand_ = true; }
    void TickDecomposition();
    // Where the play stands; the start before the mode is entered.
    DecompositionMoment Moment() const { return play_ ? play_->Moment() : DecompositionMoment{}; }
    bool DecompositionPaused() const { return play_ && play_->Paused(); }
    // Asks where, with a PNG in the pictures folder offered, and saves the
    // presentation as PNG, SVG or PDF by the file's type.
    void SaveAs();
    // The description of the lesson last opened, whose first line heads the
    // legend; empty for none.
    void SetDescription(const QString& description);
    // Writes the presentation as `format`, or else `path`'s type, at `size`
    // (for PNG). Returns why it could not, or an empty text.
    // A page makes the PDF a handout on that paper, with its caption.
    QString SaveTo(const QString& path, QSize pngSize, std::optional<DrawingFormat> format = std::nullopt,
                   std::optional<HandoutPage> page = std::nullopt) const;

signals:
    // "Start" in the context menu, as the Start button.
    void startRequested();
    // The mouse explores the view as in the view window.
    void orbitRequested(double dAlfa, double dBeta);
    void zoomRequested(int notches);

protected:
    void paintEvent(QPaintEvent* event) override;
    // In the decomposition mode the arrows, Space and Esc are its own, ahead
    // of the turn's shortcuts and of leaving full screen.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetupActions();
    void SetLineWidth(int width);
    void SetLabels(bool shown);
    void SetTrace(bool shown);
    void SetCornerLabels(bool shown);
    void SetPalette(PresentationLook::Palette palette);
    void ToggleFullScreen();
    void LeaveFullScreen();
    // What is drawn now: the stage of the decomposition with its caption, or
    // else the source's scene, with a caption when it has a legend of its own.
    struct Drawn {
        const rotaxis::TDraw3D* view;
        std::optional<rotaxis::TurnShown> turn;
        std::optional<StageCaption> caption;
        std::optional<CheckShown> check;  // none while the decomposition plays
    };
    Drawn SceneOnShow() const;
    Drawn SceneOnShowUndescribed() const;
    Drawn Described(Drawn drawn) const;

    SceneSource sceneOnShow_;
    PresentationLook look_;
    QString description_;
    DecompositionSource decompositionSource_;
    HandoutCaptionSource handoutCaptionSource_;
    std::optional<DecompositionShow> decomposition_;
    std::optional<DecompositionPlay> play_;
    QAction* decompositionAction_ = nullptr;
    QAction* turnedBoxAction_ = nullptr;
    QTimer* decompositionClock_ = nullptr;
    bool decompositionByHand_ = false;
};
