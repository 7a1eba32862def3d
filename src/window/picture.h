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
#include <future>
#include <mutex>
#include <thread>
#include <vector>

// The pictures 1..count at `size` logical pixels and `devicePixelRatio`.
class PictureDecoding {
public:
    PictureDecoding(int count, QSize size, qreal devicePixelRatio);
    ~PictureDecoding();
    PictureDecoding(const PictureDecoding&) = delete;
    PictureDecoding& operator=(const PictureDecoding&) = delete;

    // Lets the thread go on from the banner to pictures 2..count.
    void start();
    // Picture `number`; waits while it is being decoded.
    const QImage& picture(int number);

private:
    int count_;
    QSize size_;
    qreal devicePixelRatio_;
    std::vector<std::promise<QImage>> promises_;
    std::vector<std::shared_future<QImage>> results_;
    std::mutex mutex_;
    std::condition_variable_any startSignal_;
    bool started_ = false;
    std::jthread thread_; // last: stopped and joined before the rest goes
};

// A picture control: shows one picture stretched over its whole rectangle.
class PictureControl : public QWidget {
    Q_OBJECT // the class name gives it its own accessible interface
public:
    PictureControl(QWidget* parent, PictureDecoding& pictures, int number);
    const QImage& picture() const { return pictures_.picture(number_); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    PictureDecoding& pictures_;
    int number_;
};

// Decodes picture `number` (1..39) from the program's resources, scaled to
// `size` logical pixels at `devicePixelRatio`.
QImage decodePicture(int number, QSize size, qreal devicePixelRatio);
