#pragma once

// The picture controls and the decoding of their pictures.
//
// All pictures are decoded when the window is built, on a second thread, each
// straight to the size it is shown at. The window can appear as soon as the
// title banner (decoded first) is ready; showing or hiding a control later is
// only a change of visibility.

#include <QImage>
#include <QWidget>

#include <future>
#include <thread>
#include <vector>

// Decodes pictures 1..count on a second thread, in ascending order, at
// `size` logical pixels and `devicePixelRatio`. Joins its thread when
// destroyed.
class PictureDecoding {
public:
    PictureDecoding(int count, QSize size, qreal devicePixelRatio);
    ~PictureDecoding();
    PictureDecoding(const PictureDecoding&) = delete;
    PictureDecoding& operator=(const PictureDecoding&) = delete;

    std::shared_future<QImage> picture(int number) const { return results_.at(std::size_t(number - 1)); }

private:
    std::vector<std::promise<QImage>> promises_;
    std::vector<std::shared_future<QImage>> results_;
    std::jthread thread_; // last: joined before the promises go
};

// A picture control: shows one picture stretched over its whole rectangle.
class PictureControl : public QWidget {
    Q_OBJECT // its class name picks its accessible interface
public:
    PictureControl(QWidget* parent, std::shared_future<QImage> picture);
    // The picture as shown; waits if it is still being decoded.
    const QImage& picture() const { return picture_.get(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::shared_future<QImage> picture_;
};

// Decodes picture `number` (1..39) from the program's resources, scaled to
// `size` logical pixels at `devicePixelRatio`.
QImage decodePicture(int number, QSize size, qreal devicePixelRatio);
