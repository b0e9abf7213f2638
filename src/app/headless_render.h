#pragma once

struct CommandLine;

// Plays one Start as a click on Start does, with the command line's field
// texts, but without windows and without waiting for the timer, and writes
// the finished picture. Returns the exit status: 0, 2 after a fault (the
// picture is still written), 1 when the picture cannot be written.
int RenderHeadless(const CommandLine& line);
