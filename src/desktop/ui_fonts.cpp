#include "ui_fonts.h"

#include <QFontMetrics>
#include <QStringList>

QFont SansSerifFont(int characterHeight) {
    QFont font;
    // Liberation Sans has the widths of the desktop's usual sans-serif faces;
    // DejaVu Sans is everywhere.
    font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial", "DejaVu Sans"});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(characterHeight);
    return font;
}

QFont NarrowedToFit(QFont font, const QString& text, int width) {
    const int advance = QFontMetrics(font).horizontalAdvance(text);
    if (advance <= width) return font;
    // Widths shrink about in proportion to the stretch, rounding aside.
    int stretch = 100 * width / advance;
    font.setStretch(stretch);
    while (stretch > QFont::UltraCondensed && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setStretch(--stretch);
    return font;
}
