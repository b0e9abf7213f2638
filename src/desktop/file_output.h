#pragma once

#include <QByteArray>
#include <QString>

// Writes the bytes to the file at `path`. A regular file, or one that does
// not exist yet, is written to a temporary file that then takes its place,
// so a failed write leaves what was there before. Anything else, a pipe or a
// device such as /dev/stdout, is written directly. Returns why the write
// failed, or an empty text.
QString WriteWholeFile(const QString& path, const QByteArray& bytes);
