#include "picture_widget.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include "rotaxis/picture.h"

PictureWidget::PictureWidget(const rotaxis::Picture& picture, QWidget* parent) : QWidget(parent), picture_(picture) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (picture_.Width() == 0 || picture_.Height() == 0) {
        painter.fillRect(event->rect(), Qt::white);
        return;
    }
    // A read-only view of the picture's rows: the stored order blue, green,
    // red is Qt's BGR888.
    const QImage image(picture_.Row(0), picture_.Width(), picture_.Height(),
                       static_cast<qsizetype>(picture_.BytesPerLine()), QImage::Format_BGR888);
    painter.drawImage(event->rect(), image, event->rect());
}
