#pragma once

#include <cstdint>
#include <optional>

#include "rotaxis/axis_rotation.h"
#include "rotaxis/engine/fields.h"
#include "rotaxis/view_navigation.h"

namespace rotaxis {

// Exploring the scene from the view window, as changes to the field texts:
// each function takes the texts and the size of the picture (W x H pixels)
// and gives the texts that the fields then hold. Where a field it needs does
// not read (a number beyond the double range) there is nothing to explore
// from: none, and the fields stay as they are. The results carry no more
// decimals than the fields show (two for angles, four for the window), so
// that what the fields say is what is drawn.

// A key that turns the view turns it by this many degrees, a drag by this
// many for each pixel the pointer moves.
inline constexpr double kKeyTurnDegrees = 5;
inline constexpr double kDragDegreesPerPixel = 0.5;

// The viewing angles turned by dAlfa and dBeta degrees.
std::optional<FieldTexts> Orbited(const FieldTexts& texts, double dAlfa, double dBeta);

// The visible window magnified kZoomPerNotch times for each notch about its
// centre (negative notches shrink it), Y2 for one scale along both axes.
// Y2 shows two decimals only: the window moves up or down by less than a
// hundredth so that the picture stays square within a pixel. That needs a
// window at least W / 10000 units across (0.05 for 500 pixels): there the
// zoom stops, and further notches leave the texts as they are.
//
// The fields round the window, so a run of zooms from their texts would walk
// its centre away: given the exact window that the last zoom wrote these
// texts from (`exactBefore`), the zoom starts from that instead. `exactAfter`
// receives the exact window of this zoom.
std::optional<FieldTexts> Zoomed(const FieldTexts& texts, int notches, int32_t W, int32_t H,
                                 const WindowRange* exactBefore = nullptr, WindowRange* exactAfter = nullptr);

// The initial angles and visible window, Y2 for one scale along both axes;
// where that cannot be computed (a picture without width), Y2 keeps its
// text, as leaving a field would.
FieldTexts AtHome(const FieldTexts& texts, int32_t W, int32_t H);

// The visible window that holds the whole turn, as the angles show it and the
// axis method finds it, Y2 for one scale along both axes, moved as a zoom's
// and at least as wide as the narrowest zoom, so that it is square within a
// pixel; none where the fields cannot show it square (far from the origin).
std::optional<FieldTexts> Fitted(const FieldTexts& texts, rotaxis::AxisMethod method, int32_t W, int32_t H);

}  // namespace rotaxis
