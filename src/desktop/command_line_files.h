#pragma once

#include "rotaxis/engine/command_line.h"

#include <QString>

// What parsing leaves to the program: the lesson file, read and taken with
// the options over it, and the answers file of --practice --answers. A problem turns the command line into Action::Invalid
// with one line naming it.
rotaxis::CommandLine OpenFilesOf(rotaxis::CommandLine line);

// Why the output file of --render or --animate cannot be written (the
// system's reason: a missing folder, no permission, a read-only file
// system), found before anything is drawn; empty when it can.
QString OutputProblem(const rotaxis::CommandLine& line);

// --write-lesson: the lesson the options make, written whole or not at all;
// 0, or 1 with the reason on standard error.
int WriteLessonFile(const rotaxis::CommandLine& line);

// --worksheet: the practice's worksheet or key, as --write-lesson writes.
int WriteWorksheetFile(const rotaxis::CommandLine& line);
