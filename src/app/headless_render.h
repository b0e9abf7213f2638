#pragma once

struct CommandLine;

// Plays one Start on the control panel, as a click on Start does, with the
// command line's field texts and speed, and writes the finished picture.
// Returns the exit status: 0, 2 after a fault (the picture is still written),
// 1 when the picture cannot be written. Needs a QApplication.
int RenderHeadless(const CommandLine& line);
