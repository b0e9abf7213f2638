#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>

// Writes the bytes to the file at `path`. A regular file, or one that does
// not exist yet, is written to a temporary file that then takes its place,
// so a failed write leaves what was there before. Anything else, a pipe or a
// device such as /dev/stdout, is written directly. Returns why the write
// failed, or an empty text.
QString WriteWholeFile(const QString& path, const QByteArray& bytes);

// How long a write to a pipe waits for a program to read it: none at first,
// for the windows never wait on a file; the command line waits a few seconds
// for a reader that is still starting. Then the write fails.
void WaitForPipeReaders(std::chrono::milliseconds longest);
