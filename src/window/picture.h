#pragma once

// A picture control: shows one picture stretched over its whole rectangle.
// The picture is decoded once, when the window is built, at the size it is
// shown at; showing or hiding the control is only a change of visibility.

#include <QPixmap>
#include <QWidget>

class PictureControl : public QWidget {
public:
    PictureControl(QWidget* parent, QPixmap picture);
    const QPixmap& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap picture_;
};

// Decodes picture `number` (1..39) from the program's resources, scaled to
// `size` logical pixels at `devicePixelRatio`.
QPixmap decodePicture(int number, QSize size, qreal devicePixelRatio);
