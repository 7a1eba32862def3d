// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The picture controls and the decoding of their pictures.
//
// Every picture is decoded once, for the window, straight to the size it is
// shown at, on a second thread: the title banner, which is in the first
// frame, while the window builds its controls; the others, at a lower
// priority, once the first frame is out. Showing or hiding a control is only
// a change of visibility.

#include <QImage>
#include <QWidget>

#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Decodes picture `number` at `size` logical pixels and `devicePixelRatio`;
// throws on failure.
using PictureDecoder = std::function<QImage(int number, QSize size, qreal devicePixelRatio)>;

// Decodes picture `number` (1..39) from the program's resources, scaled to
// `size` logical pixels at `devicePixelRatio`. Throws if it cannot.
QImage decodePicture(int number, QSize size, qreal devicePixelRatio);

// Decodes JPEG `bytes` the same way. Throws if they are no picture.
QImage decodeJpeg(const QByteArray& bytes, QSize size, qreal devicePixelRatio);

// The pictures 1..count at `size` logical pixels and `devicePixelRatio`.
// Destroying it stops the thread after the picture in hand.
class PictureDecoding {
public:
    // `decoder` is decodePicture, but for tests that make pictures fail.
    PictureDecoding(int count, QSize size, qreal devicePixelRatio, PictureDecoder decoder = decodePicture);
    ~PictureDecoding();
    PictureDecoding(const PictureDecoding&) = delete;
    PictureDecoding& operator=(const PictureDecoding&) = delete;

    // Lets the thread go on from the banner to pictures 2..count.
    void start();
    // Picture `number`; waits while it is being decoded. A picture that
    // failed to decode is a null image, and its error is reported once on
    // standard error. Called from the window's thread only.
    const QImage& picture(int number);

private:
    void decode(int number) noexcept;

    int count_;
    QSize size_;
    qreal devicePixelRatio_;
    PictureDecoder decode_;
    std::vector<std::promise<QImage>> promises_;
    std::vector<std::shared_future<QImage>> results_;
    std::vector<bool> reported_;
    std::mutex mutex_;
    std::condition_variable_any startSignal_;
    bool started_ = false;
    std::jthread thread_; // last: stopped and joined before the rest goes
};

// A picture control: shows one picture stretched over its whole rectangle,
// or the window's navy where the picture could not be decoded. Each control
// shares in the decoding, so that it lasts as long as any control using it.
class PictureControl : public QWidget {
    Q_OBJECT // the class name gives it its own accessible interface
public:
    PictureControl(QWidget* parent, std::shared_ptr<PictureDecoding> pictures, int number);
    const QImage& picture() const { return pictures_->picture(number_); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::shared_ptr<PictureDecoding> pictures_;
    int number_;
};

// Whether `size` bytes at `data` lie in a read-only part of the program file
// or a library as mapped from disk: pages there that are given back come
// back from the file when read again. False where this cannot be told.
bool pagesComeBackFromFile(const void* data, qint64 size);
