// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "picture.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QResource>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

PictureDecoding::PictureDecoding(int count, QSize size, qreal devicePixelRatio)
    : count_(count), size_(size), devicePixelRatio_(devicePixelRatio), promises_(std::size_t(count))
{
    for (auto& promise : promises_)
        results_.push_back(promise.get_future().share());
    thread_ = std::jthread([this](std::stop_token stop) {
#ifdef Q_OS_LINUX
        // At a lower priority than the window's thread (Linux sets it per
        // thread, and the scaling threads Qt starts from here inherit it), so
        // that the window is built and stays quick to answer while pictures
        // decode; the banner still has the other core, and the first paint
        // waits for it if need be.
        setpriority(PRIO_PROCESS, 0, 10);
#endif
        promises_[0].set_value(decodePicture(1, size_, devicePixelRatio_));
        {
            std::unique_lock lock(mutex_);
            if (!startSignal_.wait(lock, stop, [this] { return started_; }))
                return; // the window went before its first frame
        }
        for (int n = 2; n <= count_; ++n)
            promises_[std::size_t(n - 1)].set_value(decodePicture(n, size_, devicePixelRatio_));
#ifdef __GLIBC__
        // Hand back the decoder's scratch memory, which this thread's heap
        // would otherwise keep for the rest of the run.
        malloc_trim(0);
#endif
    });
}

PictureDecoding::~PictureDecoding() = default; // the thread is stopped and joined

void PictureDecoding::start()
{
    {
        std::lock_guard lock(mutex_);
        if (started_)
            return;
        started_ = true;
    }
    startSignal_.notify_one();
}

const QImage& PictureDecoding::picture(int number)
{
    if (number > 1)
        start(); // whoever needs one of the others first sets them going
    return results_.at(std::size_t(number - 1)).get();
}

PictureControl::PictureControl(QWidget* parent, PictureDecoding& pictures, int number)
    : QWidget(parent), pictures_(pictures), number_(number)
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

namespace {

// The JPEG bytes are part of the program file, mapped into memory. Once
// decoded they are not needed again: let the system take those pages back
// rather than count them in the program's memory for the rest of the run.
void releasePages(const uchar* data, qint64 size)
{
#ifdef Q_OS_LINUX
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr first = (quintptr(data) + page - 1) & ~(page - 1); // whole pages only
    const quintptr end = (quintptr(data) + quintptr(size)) & ~(page - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

} // namespace

QImage decodePicture(int number, QSize size, qreal devicePixelRatio)
{
    const QResource resource(QStringLiteral(":/pictures/Image%1.jpg").arg(number, 2, 10, QLatin1Char('0')));
    QByteArray bytes = resource.uncompressedData();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "jpeg");
    // The JPEG decoder scales in the DCT domain, far cheaper than decoding
    // the full picture and scaling it afterwards.
    reader.setScaledSize(size * devicePixelRatio);
    // Three bytes a pixel: a quarter less memory than the decoder's 32-bit form.
    QImage image = reader.read().convertToFormat(QImage::Format_RGB888);
    image.setDevicePixelRatio(devicePixelRatio);
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        releasePages(resource.data(), resource.size());
    return image;
}
