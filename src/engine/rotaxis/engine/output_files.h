#pragma once

#include <string>
#include <string_view>

// The rules by which the command line writes its output files, the same on
// the desktop and in the web edition's command line; each front end only
// carries them out with its own file functions.
namespace rotaxis {

// How long the command line waits for a program to start reading a pipe it
// writes to; then the write fails with NoPipeReaderText().
inline constexpr int kPipeReaderWaitMilliseconds = 5000;

// The descriptor that a name of one of the process's own descriptors stands
// for (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N), or -1 for any
// other name. Such a name is written where the descriptor stands, whatever
// it leads to, and only when the caller handed that descriptor over.
int OwnDescriptorNamed(std::string_view path);

// Why a pipe could not be written: no program came to read it.
std::string NoPipeReaderText();

// The line that says standard output could not be written, and why.
std::string StandardOutputFailureText(std::string_view reason);

}  // namespace rotaxis
