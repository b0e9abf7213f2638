#include "picture_file.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include "file_output.h"
#include "rotaxis/picture.h"

QString WritePicturePng(const rotaxis::Picture& picture, const QString& path) {
    // A read-only view of the rows: the stored order blue, green, red is
    // Qt's BGR888.
    const QImage image(picture.Row(0), picture.Width(), picture.Height(),
                       static_cast<qsizetype>(picture.BytesPerLine()), QImage::Format_BGR888);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) return writer.errorString();
    return WriteWholeFile(path, png);
}
