#pragma once

#include <QFont>
#include <QString>

// The nearest sans-serif face to the desktop's "MS Sans Serif" with the given
// character height in pixels: the height of the characters without the
// font's internal leading, which is the font's pixel size.
QFont SansSerifFont(int characterHeight);

// `font` narrowed, at the same height, until `text` is at most `width` pixels
// wide; unchanged where it fits. The faces at hand are wider than the one the
// places were made for.
QFont NarrowedToFit(QFont font, const QString& text, int width);
