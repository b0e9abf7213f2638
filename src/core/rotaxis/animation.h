#pragma once

#include <numbers>

namespace rotaxis {

// One turn about the axis takes kFrameCount frames, each turning the box one
// step of kRotationStep radians (frames and steps: TurnPlayer).
inline constexpr double kRotationStep = 2 * std::numbers::pi / 100;
inline constexpr int kFrameCount = 100;
// Frame k leaves step k - 1 standing when k is a multiple of kTracePeriod, so
// steps 7, 15, ..., 95 stay as a trace.
inline constexpr int kTracePeriod = 8;
// How far the box has turned after `step` steps, in degrees.
inline constexpr double StepDegrees(int step) { return step * (360.0 / kFrameCount); }

// The clock that plays a turn ticks first a second after the program
// starts, then every speed position (1, "max", to 10, "min") times 20 ms.
inline constexpr int kFirstTickMilliseconds = 1000;
inline constexpr int TickIntervalMilliseconds(int speed) { return speed * 20; }

// The picture a Start draws on is kPictureSize pixels square.
inline constexpr int kPictureSize = 500;

// Colours of the scene, as red, green, blue.
struct Rgb {
    unsigned char red, green, blue;
};
inline constexpr Rgb kBackground{255, 255, 255};
inline constexpr Rgb kBoxColour{0, 0, 200};
inline constexpr Rgb kAxisPQColour{0, 180, 0};

}  // namespace rotaxis
