#include "ui_fonts.h"

#include <QFontMetrics>
#include <QStringList>

QFont SansSerifFont(int characterHeight) {
    QFont font;
    // Liberation Sans has the widths of the desktop's usual sans-serif faces;
    // DejaVu Sans is everywhere.
    font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial", "DejaVu Sans"});
    font.setStyleHint(QFont::SansSerif);
    int pixelSize = characterHeight;
    font.setPixelSize(pixelSize);
    while (pixelSize > 6 && QFontMetrics(font).height() > characterHeight) font.setPixelSize(--pixelSize);
    return font;
}
