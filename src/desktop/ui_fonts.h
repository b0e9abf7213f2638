#pragma once

#include <QFont>

// The nearest sans-serif face to the desktop's "MS Sans Serif" whose
// character cell (ascent plus descent) is at most the given height in pixels,
// so that texts fit the places the panel gives them.
QFont SansSerifFont(int characterHeight);
