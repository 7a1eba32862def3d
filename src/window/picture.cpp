// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "picture.h"

#include "colours.h"
#include "messages.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QResource>

#include <exception>
#include <stdexcept>

#ifdef Q_OS_LINUX
#include <link.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

QString fileName(int number)
{
    return QStringLiteral("Image%1.jpg").arg(number, 2, 10, QLatin1Char('0'));
}

} // namespace

PictureDecoding::PictureDecoding(int count, QSize size, qreal devicePixelRatio, PictureDecoder decoder)
    : count_(count), size_(size), devicePixelRatio_(devicePixelRatio), decode_(std::move(decoder)),
      promises_(std::size_t(count)), reported_(std::size_t(count))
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
        decode(1);
        {
            std::unique_lock lock(mutex_);
            if (!startSignal_.wait(lock, stop, [this] { return started_; }))
                return; // the window went before its first frame
        }
        for (int n = 2; n <= count_; ++n) {
            // A window closed at once should not wait for all the pictures.
            // Those not decoded are never asked for: every control that could
            // ask holds this object, which is destroyed after the last of them.
            if (stop.stop_requested())
                return;
            decode(n);
        }
    });
}

PictureDecoding::~PictureDecoding() = default; // the thread is stopped and joined

// Whatever goes wrong (a picture that is no JPEG, memory running out) stays
// with that picture: the thread goes on with the next one.
void PictureDecoding::decode(int number) noexcept
{
    std::promise<QImage>& promise = promises_[std::size_t(number - 1)];
    try {
        promise.set_value(decode_(number, size_, devicePixelRatio_));
    } catch (...) {
        promise.set_exception(std::current_exception());
    }
}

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
    const auto i = std::size_t(number - 1);
    const std::shared_future<QImage>& result = results_.at(i);
    QString error;
    try {
        return result.get();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("unknown error");
    }
    if (!reported_[i]) {
        reported_[i] = true;
        say(Message::PictureNotDecoded, {fileName(number), error});
    }
    static const QImage none;
    return none;
}

PictureControl::PictureControl(QWidget* parent, std::shared_ptr<PictureDecoding> pictures, int number)
    : QWidget(parent), pictures_(std::move(pictures)), number_(number)
{
    // Opaque: whatever lies beneath is hidden and need not be painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void PictureControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage& image = picture();
    if (image.isNull())
        painter.fillRect(rect(), QColor(colours::DarkNavy)); // as if the picture were not there
    else
        painter.drawImage(rect(), image);
}

#ifdef Q_OS_LINUX
bool pagesComeBackFromFile(const void* data, qint64 size)
{
    struct Range {
        quintptr begin, end;
        bool inside = false;
    } range{quintptr(data), quintptr(data) + quintptr(size)};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* closure) {
            auto* range = static_cast<Range*>(closure);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                // Only what the loader maps read-only from the file: a
                // writable segment may hold changed pages, and the part past
                // the file's bytes is anonymous memory.
                if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W))
                    continue;
                const quintptr begin = info->dlpi_addr + segment.p_vaddr;
                if (range->begin >= begin && range->end <= begin + segment.p_filesz) {
                    range->inside = true;
                    return 1;
                }
            }
            return 0;
        },
        &range);
    return range.inside;
}
#else
bool pagesComeBackFromFile(const void*, qint64)
{
    return false;
}
#endif

namespace {

// Compiled-in JPEG bytes are part of the program file, mapped into memory.
// Once decoded they are not needed again: let the system take those pages
// back rather than count them in the program's memory for the rest of the
// run; read again, by a second window, they come back from the file. Given
// back anywhere else they would read as zeros, hence the check.
void releasePages(const uchar* data, qint64 size)
{
#ifdef Q_OS_LINUX
    if (!pagesComeBackFromFile(data, size))
        return;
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

QImage decodeJpeg(const QByteArray& bytes, QSize size, qreal devicePixelRatio)
{
    QByteArray data = bytes; // shares, no copy: the buffer only reads it
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "jpeg");
    // The JPEG decoder scales in the DCT domain, far cheaper than decoding
    // the full picture and scaling it afterwards.
    reader.setScaledSize(size * devicePixelRatio);
    const QImage decoded = reader.read();
    if (decoded.isNull())
        throw std::runtime_error(reader.errorString().toStdString());
    // Three bytes a pixel: a quarter less memory than the decoder's 32-bit form.
    QImage image = decoded.convertToFormat(QImage::Format_RGB888);
    if (image.isNull())
        throw std::bad_alloc();
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

QImage decodePicture(int number, QSize size, qreal devicePixelRatio)
{
    const QResource resource(QStringLiteral(":/pictures/") + fileName(number));
    if (!resource.isValid())
        throw std::runtime_error("not among the program's pictures");
    QImage image = decodeJpeg(resource.uncompressedData(), size, devicePixelRatio);
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        releasePages(resource.data(), resource.size());
    return image;
}
