#pragma once

struct CommandLine;

// Plays one Start as a click on Start does, with the command line's lesson
// and field texts, but without windows and without waiting for the timer,
// and writes the finished picture (--render) or the whole turn as an
// animated GIF (--animate). Returns the exit status: 0, 2 after a fault (what
// the Start drew up to it is still written), 1 when the file cannot be
// written.
int RunHeadless(const CommandLine& line);
