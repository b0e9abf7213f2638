#pragma once

#include <QSize>

namespace rotaxis {
struct CommandLine;
}

// The size --render draws at: --size, or the style's own.
QSize DrawingSize(const rotaxis::CommandLine& line);
// Whether --render or --animate writes the 500 x 500 picture itself (plain,
// at that size, and for --render a PNG) rather than drawings painted from
// the scene, which need fonts and so a GUI application, though never a
// display.
bool WritesThePictureItself(const rotaxis::CommandLine& line);

// Plays one Start as a click on Start does, with the command line's lesson
// and field texts, but without windows and without waiting for the timer,
// and writes the finished picture or a drawing of it (--render) or the whole turn as an
// animated GIF (--animate). Returns the exit status: 0, 2 after a fault (what
// the Start drew up to it is still written), 1 when the file cannot be
// written.
int RunHeadless(const rotaxis::CommandLine& line);
