#include "picture_file.h"

#include <QImage>
#include <QImageWriter>

#include "rotaxis/picture.h"

QString WritePicturePng(const rotaxis::Picture& picture, const QString& path) {
    // A read-only view of the rows: the stored order blue, green, red is
    // Qt's BGR888.
    const QImage image(picture.Row(0), picture.Width(), picture.Height(),
                       static_cast<qsizetype>(picture.BytesPerLine()), QImage::Format_BGR888);
    QImageWriter writer(path, "png");
    if (writer.write(image)) return {};
    return writer.errorString();
}
