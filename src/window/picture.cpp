// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "picture.h"

#include "colours.h"
#include "layout.h"

#include "messages.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QResource>
#include <QTimer>

#include <exception>
#include <stdexcept>

#ifdef Q_OS_LINUX
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

QString pictureFileName(int number)
{
    return QStringLiteral("Image%1.jpg").arg(number, 2, 10, QLatin1Char('0'));
}

namespace {

// Memory freed by decoding (the decoder's scratch, the picture before its
// final scaling) and by pictures let go goes back to the system once the
// event loop is idle. The C library would keep it for reuse: a picture is
// 1.4 MiB at 200 %, and after whole tests it kept 6.1 MiB that no picture
// used any more (1.2 MiB at 100 %).
void giveBackFreedMemory()
{
#ifdef __GLIBC__
    QTimer::singleShot(0, [] { malloc_trim(0); });
#endif
}

} // namespace

PictureControl::PictureControl(QWidget* parent, int number, PictureDecoder decode)
    : QWidget(parent), number_(number), decode_(decode)
{
    // Opaque: whatever lies beneath is hidden and need not be painted, so a
    // covered picture is never decoded.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

// Decoded again where the control's pixel size has changed (the window
// moved to a screen of another scale, or its layout scaled to fit the
// screen). A picture that failed stays failed: one message.
const QImage& PictureControl::picture()
{
    const qreal ratio = devicePixelRatioF();
    if (failed_ || waiting_ || unfetched_ || (image_.devicePixelRatio() == ratio && image_.size() == size() * ratio))
        return image_;
    QString error;
    try {
        QImage decoded = decode_(number_, size(), ratio);
        if (decoded.isNull()) {
            waiting_ = true; // asked for; bytesArrived() or bytesNotFetched() follows
            return image_;
        }
        image_ = std::move(decoded);
        giveBackFreedMemory();
        return image_;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("unknown error");
    }
    failed_ = true;
    image_ = QImage();
    say(Message::PictureNotDecoded, {pictureFileName(number_), error});
    return image_;
}

void PictureControl::bytesArrived()
{
    if (!waiting_)
        return; // asked for ahead by the bytes' source: it holds them for when they are needed
    waiting_ = false;
    if (isVisible())
        update();
    else
        picture();
}

void PictureControl::bytesNotFetched()
{
    if (!waiting_)
        return;
    waiting_ = false;
    unfetched_ = true;
}

// Shown by the program: needed anew, so asked for again if it could not be
// fetched before. Marked for painting at once, with whatever else the handler
// changed: in the browser the toolkit otherwise marks a shown child through
// an event of its own, and the window was drawn once without the picture.
void PictureControl::showEvent(QShowEvent*)
{
    unfetched_ = false;
    update();
}

void PictureControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage& image = picture();
    if (image.isNull())
        painter.fillRect(rect(), QColor(colours::DarkNavy)); // as if the picture were not there
    else
        painter.drawImage(rect(), image);

    // What lies beneath is covered now, and no test uncovers a picture (the
    // title banner shows again only after "Ok", as the next test begins):
    // let it go. Holding every picture a whole test has shown would cost 3.5
    // MiB at 100 % and 14 MiB at 200 %; one decodes in a few milliseconds.
    for (QObject* sibling : parent()->children()) {
        if (sibling == this)
            break; // the children are in stacking order, bottom first
        auto* beneath = qobject_cast<PictureControl*>(sibling);
        if (beneath && !beneath->isHidden() && geometry().contains(beneath->geometry()) && beneath->holdsPicture()) {
            beneath->image_ = QImage();
            giveBackFreedMemory();
        }
    }

    // The next picture of the test, decoded as soon as this frame is out,
    // while the pupil reads. Decoded only in the frame that shows it, that
    // frame took the window's thread 6.4 ms at 100 % and 10.9 ms at 200 %
    // (median) instead of 1.6 and 2.1 ms: at 200 %, more than half a frame
    // at 60 Hz before the click shows anything.
    if (next_ && !next_->holdsPicture())
        QTimer::singleShot(0, next_, [next = next_] { next->picture(); });
}

// Hidden by the program (not with the window), a picture is not seen again
// in this test, but for a level picture: the pupil may choose that level
// again before starting.
void PictureControl::hideEvent(QHideEvent*)
{
    if (isHidden())
        waiting_ = unfetched_ = false; // not seen again soon: what comes is left with the page
    const bool levelPicture = number_ >= kFirstLevelPicture && number_ < kFirstQuestionPicture;
    if (isHidden() && !levelPicture && holdsPicture()) {
        image_ = QImage();
        giveBackFreedMemory();
    }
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

QImage decodeJpeg(const QByteArray& bytes, QSize size, qreal devicePixelRatio)
{
    QByteArray data = bytes; // shares, no copy: the buffer only reads it
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "jpeg");
    // The JPEG decoder only: otherwise the reader loads every image plugin
    // before it (the GIF one in the first frame) to ask each about JPEG.
    reader.setAutoDetectImageFormat(false);
    // The JPEG decoder scales in the DCT domain, far cheaper than decoding
    // the full picture and scaling it afterwards.
    reader.setScaledSize(size * devicePixelRatio);
    QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error(reader.errorString().toStdString());
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

namespace {

PictureBytes pictureBytes = nullptr; // null: the program's resources

// Compiled-in JPEG bytes are part of the program file, mapped into memory.
// Once decoded they are not needed until the picture is shown again: let the
// system take those pages back rather than count them in the program's
// memory (2.4 MiB after whole tests at every level); read again, they come
// back from the file. Given back anywhere else they would read as zeros,
// hence the check.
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

void readPicturesFrom(PictureBytes bytes)
{
    pictureBytes = bytes;
}

QImage decodePicture(int number, QSize size, qreal devicePixelRatio)
{
    if (pictureBytes) {
        const QByteArray bytes = pictureBytes(number);
        return bytes.isEmpty() ? QImage() : decodeJpeg(bytes, size, devicePixelRatio);
    }
    const QResource resource(QStringLiteral(":/pictures/") + pictureFileName(number));
    if (!resource.isValid())
        throw std::runtime_error("not among the program's pictures");
    QImage image = decodeJpeg(resource.uncompressedData(), size, devicePixelRatio);
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        releasePages(resource.data(), resource.size());
    return image;
}
