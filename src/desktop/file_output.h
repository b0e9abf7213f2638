#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <string_view>

// The file that a name from the command line or a dialog stands for: Qt
// would take a name that begins with ':' for one of the program's built-in
// resources.
QString FileOnDisk(const QString& name);

// Writes the bytes to the file at `path`. A regular file, or one that does
// not exist yet, is written to a temporary file that then takes its place,
// so a failed write leaves what was there before. Anything else, a pipe or a
// device such as /dev/stdout, is written directly. Returns why the write
// failed, or an empty text.
QString WriteWholeFile(const QString& path, const QByteArray& bytes);

// Writes the bytes to standard output, unbuffered. Returns why the write
// failed (a closed output, a full disk, a reader that left), or an empty text.
QString WriteStandardOutput(std::string_view bytes);

// How long a write to a pipe waits for a program to read it: none at first,
// for the windows never wait on a file; the command line waits a few seconds
// for a reader that is still starting. Then the write fails.
void WaitForPipeReaders(std::chrono::milliseconds longest);
