#pragma once

#include "rotaxis/engine/command_line.h"

// What parsing leaves to the program: whether the output file can be
// written, and the lesson file, read and taken with the options over it. A
// problem turns the command line into Action::Invalid with one line naming
// it.
CommandLine OpenFilesOf(CommandLine line);
