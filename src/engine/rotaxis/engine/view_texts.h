#pragma once

#include <optional>
#include <string>

namespace rotaxis {

// The texts of the view window, whichever front end shows it: its caption,
// and what a screen reader says of its picture. UTF-8.

// The caption; while a step stands still, paused or stepped to after the
// turn, " — step 37 of 100", and ", paused" while paused.
std::string ViewCaption(std::optional<int> step, bool paused);

// The picture's description: "step 37 of 100" while a turn shows that
// step, "finished" once it is over, and before any Start, white.
std::string PictureStepDescription(int step);
inline constexpr const char* kPictureFinished = "finished";
inline constexpr const char* kPictureBeforeFirstStart = "white, before the first Start";

}  // namespace rotaxis
