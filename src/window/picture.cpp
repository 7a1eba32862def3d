#include "picture.h"

#include <QImageReader>
#include <QPainter>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#endif

PictureDecoding::PictureDecoding(int count, QSize size, qreal devicePixelRatio)
    : promises_(std::size_t(count))
{
    for (auto& promise : promises_)
        results_.push_back(promise.get_future().share());
    // One thread, in ascending order: the title banner, which the window
    // shows first, is ready first, and the window's own thread keeps the
    // other core to itself while it builds and shows the window.
    thread_ = std::jthread([this, count, size, devicePixelRatio] {
#ifdef Q_OS_LINUX
        // Nicer than the window's thread (Linux sets it per thread, and the
        // scaling threads Qt starts from here inherit it): the decoding never
        // takes a core that building and showing the window could use.
        setpriority(PRIO_PROCESS, 0, 10);
#endif
        for (int n = 1; n <= count; ++n)
            promises_[std::size_t(n - 1)].set_value(decodePicture(n, size, devicePixelRatio));
    });
}

PictureDecoding::~PictureDecoding() = default; // the thread is joined

PictureControl::PictureControl(QWidget* parent, std::shared_future<QImage> picture)
    : QWidget(parent), picture_(std::move(picture))
{
    // Opaque: whatever lies beneath is hidden and need not be painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void PictureControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(rect(), picture());
}

QImage decodePicture(int number, QSize size, qreal devicePixelRatio)
{
    QImageReader reader(QStringLiteral(":/pictures/Image%1.jpg").arg(number, 2, 10, QLatin1Char('0')));
    // The JPEG decoder scales in the DCT domain, far cheaper than decoding
    // the full picture and scaling it afterwards.
    reader.setScaledSize(size * devicePixelRatio);
    // Three bytes a pixel: a quarter less memory than the decoder's 32-bit form.
    QImage image = reader.read().convertToFormat(QImage::Format_RGB888);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}
