#pragma once

// The picture controls and the decoding of their pictures.
//
// Every picture is decoded once, for the window, straight to the size it is
// shown at. The title banner, which is in the first frame, is decoded at
// once; the others on a second thread that starts as soon as the first frame
// is out. Showing or hiding a control is only a change of visibility.

#include <QImage>
#include <QWidget>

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

    // Starts decoding pictures 2..count on a second thread, once.
    void start();
    // Picture `number`; waits while it is being decoded.
    const QImage& picture(int number);

private:
    int count_;
    QSize size_;
    qreal devicePixelRatio_;
    std::vector<std::promise<QImage>> promises_;
    std::vector<std::shared_future<QImage>> results_;
    std::once_flag started_;
    std::jthread thread_; // last: joined before the promises go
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
