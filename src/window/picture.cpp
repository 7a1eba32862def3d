#include "picture.h"

#include <QImageReader>
#include <QPainter>

PictureControl::PictureControl(QWidget* parent, QPixmap picture)
    : QWidget(parent), picture_(std::move(picture))
{
    // Opaque: whatever lies beneath is hidden and need not be painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void PictureControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), picture_);
}

QPixmap decodePicture(int number, QSize size, qreal devicePixelRatio)
{
    QImageReader reader(QStringLiteral(":/pictures/Image%1.jpg").arg(number, 2, 10, QLatin1Char('0')));
    // The JPEG decoder scales in the DCT domain, far cheaper than decoding
    // the full picture and scaling it afterwards.
    reader.setScaledSize(size * devicePixelRatio);
    QPixmap pixmap = QPixmap::fromImage(reader.read());
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}
