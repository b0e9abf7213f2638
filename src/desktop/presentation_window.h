#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "presentation_painter.h"
#include "rotaxis/engine/decomposition_show.h"
#include "rotaxis/engine/drawing_format.h"

class QAction;
class QTimer;

// The Presentation window: the scene drawn again for a projector, as large
// as the window, with thick antialiased lines, labels and the step on show.
// It follows the turn and the view as the 500 x 500 picture does and never
// changes that picture.
class PresentationWindow : public QWidget {
    Q_OBJECT

public:
    using TurnSource = std::function<std::optional<rotaxis::TurnShown>()>;
    // The fields, the hand-check angle and the axis method as they stand.
    using DecompositionSource = std::function<DecompositionShow()>;

    // Draws `view`, which must outlive the window, with the turn that
    // `turnOnShow` tells at each repaint.
    PresentationWindow(const rotaxis::TDraw3D& view, TurnSource turnOnShow);

    const PresentationLook& Look() const { return look_; }

    // The decomposition mode (D, or the context menu): the factors of the
    // turn by the hand-check angle played on the scene, from what `source`
    // gives on entering. Its clock ticks every
    // DecompositionPlay::kTickMilliseconds, unless it is driven by hand.
    void SetDecompositionSource(DecompositionSource source) { decompositionSource_ = std::move(source); }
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
    // Writes the presentation as `format`, or else `path`'s type, at `size`
    // (for PNG). Returns why it could not, or an empty text.
    QString SaveTo(const QString& path, QSize pngSize, std::optional<DrawingFormat> format = std::nullopt) const;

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
    void SetPalette(PresentationLook::Palette palette);
    void ToggleFullScreen();
    void LeaveFullScreen();
    // The scene and the caption that the decomposition shows now, or the
    // turn's when the mode is off.
    std::optional<rotaxis::TurnShown> SceneOnShow(std::optional<StageCaption>& caption) const;

    const rotaxis::TDraw3D& view_;
    TurnSource turnOnShow_;
    PresentationLook look_;
    DecompositionSource decompositionSource_;
    std::optional<DecompositionShow> decomposition_;
    std::optional<DecompositionPlay> play_;
    QAction* decompositionAction_ = nullptr;
    QTimer* decompositionClock_ = nullptr;
    bool decompositionByHand_ = false;
};
