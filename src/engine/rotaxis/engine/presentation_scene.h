#pragma once

#include <array>
#include <optional>
#include <string>

#include "rotaxis/engine/fields.h"
#include "rotaxis/start_scene.h"

namespace rotaxis {

// What the Presentation shows besides a turn under way: the scene of the
// fields before any Start, and the texts that go with it.

// The scene that a Start of the texts shows while its first frame waits,
// drawn on `view`, a view of its own whose picture it clears, with the
// projection, the eye and the axis method of `settings`: a turn at step 0
// with its M; without M where the axis gives none; with the fault where the
// drawing faults; none where the fields cannot be read or the view cannot be
// set up from them.
std::optional<rotaxis::TurnShown> FieldsScene(const FieldTexts& texts, const rotaxis::StartScene& settings,
                                              rotaxis::SceneView& view);

// The legend of that scene while no Start has drawn it, and what a handout
// of it says it shows. UTF-8.
std::string FieldsSceneLegend();
std::string FieldsSceneOnPaper();

// The corners' labels, in the order of the box's corners. UTF-8.
inline constexpr std::array<const char*, 8> kCornerNames{"A",       "B",       "C",       "D",
                                                         "A\u2032", "B\u2032", "C\u2032", "D\u2032"};

}  // namespace rotaxis
