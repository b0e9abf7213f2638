#pragma once

#include <QString>

namespace rotaxis {
class Picture;
}

// Writes the picture as it stands to a PNG file. Returns why it could not, or
// an empty text.
QString WritePicturePng(const rotaxis::Picture& picture, const QString& path);
