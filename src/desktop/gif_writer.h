#pragma once

#include <QSize>
#include <QString>

#include "rotaxis/engine/fault_explanation.h"
#include "rotaxis/scene_view.h"
#include "rotaxis/engine/decomposition_show.h"
#include "rotaxis/engine/fields.h"
#include "rotaxis/engine/presentation_look.h"
#include "rotaxis/picture.h"
#include "rotaxis/start_scene.h"

struct AnimationOutcome {
    QString writeProblem;  // why the file could not be written, or empty
    rotaxis::FaultReport fault;     // how the Start faulted, if it did
};

// Writes the turn of one Start with the given texts as an animated GIF that
// loops for ever: the picture while each of the 100 frames waits, shown for
// the interval of `speed` (speed x 20 ms), then the finished picture, held for
// two seconds. A Start that faults gives the frames up to the fault. The
// file appears whole or not at all.
// In the plain look at 500 x 500 the frames are the picture itself, colour
// for colour; in any other look or size each frame is the scene painted as
// the presentation paints it, in the colours of a palette fitted to the
// whole animation.
AnimationOutcome WriteTurnGif(const QString& path, const rotaxis::FieldTexts& texts, rotaxis::Projection kind,
                              double eyeDistance, int speed,
                              rotaxis::AxisMethod method = rotaxis::AxisMethod::Classic,
                              const rotaxis::PresentationLook& look = rotaxis::PresentationLook{rotaxis::OutlineStyle::Plain},
                              QSize size = {rotaxis::kPictureSize, rotaxis::kPictureSize});

// Writes the decomposition of the turn played factor by factor, as the
// Presentation plays it, on the view a Start of the same fields has set up:
// the scene, legend and matrix of each moment, each moving factor ten
// pictures a second, each stage held. Returns why the file could not be
// written, or an empty text.
QString WriteDecompositionGif(const QString& path, const rotaxis::SceneView& view,
                              const rotaxis::DecompositionShow& show, const rotaxis::PresentationLook& look,
                              QSize size);
