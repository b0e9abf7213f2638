#pragma once

#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

#include "rotaxis/engine/presentation_drawing.h"
#include "rotaxis/engine/presentation_look.h"
#include "rotaxis/scene_outline.h"

class QPainter;

// What the decomposition puts over the scene: its legend in place of the
// step's, and the matrix of the factor on show in a panel (empty: none).
struct StageCaption {
    QString legend;
    QString matrix;
    std::vector<rotaxis::TPoint3D> framed;  // points the picture must hold
};

// Paints the engine's drawing of the scene (DrawScene) into `area` with
// QPainter, measuring its texts in the painter's font. With `only`, paints
// that layer alone. Returns the legend; none in the plain style.
QString PaintScene(QPainter& painter, const QRectF& area, const rotaxis::SceneView& view,
                   const std::optional<rotaxis::TurnShown>& turn, const rotaxis::PresentationLook& look,
                   const StageCaption* caption = nullptr, const rotaxis::CheckShown* check = nullptr,
                   std::optional<rotaxis::DrawingLayer> only = std::nullopt);

// The legend: the step on show, "step 37 of 100 · 133.2°", or why there is
// no turn to show.
QString LegendOf(const std::optional<rotaxis::TurnShown>& turn);
