#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "presentation_painter.h"
#include "rotaxis/engine/drawing_format.h"

class QAction;

// The Presentation window: the scene drawn again for a projector, as large
// as the window, with thick antialiased lines, labels and the step on show.
// It follows the turn and the view as the 500 x 500 picture does and never
// changes that picture.
class PresentationWindow : public QWidget {
    Q_OBJECT

public:
    using TurnSource = std::function<std::optional<rotaxis::TurnShown>()>;

    // Draws `view`, which must outlive the window, with the turn that
    // `turnOnShow` tells at each repaint.
    PresentationWindow(const rotaxis::TDraw3D& view, TurnSource turnOnShow);

    const PresentationLook& Look() const { return look_; }
    // Asks where, with a PNG in the pictures folder offered, and saves the
    // presentation as PNG, SVG or PDF by the file's type.
    void SaveAs();
    // Writes the presentation as `format`, or else `path`'s type, at `size`
    // (for PNG). Returns why it could not, or an empty text.
    QString SaveTo(const QString& path, QSize pngSize, std::optional<DrawingFormat> format = std::nullopt) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SetupActions();
    void SetLineWidth(int width);
    void SetLabels(bool shown);
    void SetPalette(PresentationLook::Palette palette);
    void ToggleFullScreen();
    void LeaveFullScreen();

    const rotaxis::TDraw3D& view_;
    TurnSource turnOnShow_;
    PresentationLook look_;
};
