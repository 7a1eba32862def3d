// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The picture controls and the decoding of their pictures.
//
// A picture is decoded on the window's thread, straight to the window's
// pixel size, when it is first about to be seen: the title banner in the
// first frame; a picture that a press of "начать" / "ввод" shows, while the
// pupil reads the one before it; any other in the frame that first shows it.
// It is kept while it can be seen again in the running test. A handler only
// shows and hides controls; it never decodes.

#include <QImage>
#include <QWidget>

// Decodes picture `number` at `size` logical pixels and `devicePixelRatio`;
// throws on failure.
using PictureDecoder = QImage (*)(int number, QSize size, qreal devicePixelRatio);

// Decodes picture `number` (1..39) from the program's resources, scaled to
// `size` logical pixels at `devicePixelRatio`. Throws if it cannot.
QImage decodePicture(int number, QSize size, qreal devicePixelRatio);

// Decodes JPEG `bytes` the same way. Throws if they are no picture.
QImage decodeJpeg(const QByteArray& bytes, QSize size, qreal devicePixelRatio);

// A picture control: shows one picture stretched over its whole rectangle,
// or the window's navy where the picture could not be decoded.
class PictureControl : public QWidget {
    Q_OBJECT // the class name gives it its own accessible interface
public:
    // `decode` is decodePicture, but for tests that make pictures fail.
    PictureControl(QWidget* parent, int number, PictureDecoder decode = decodePicture);

    // The picture at the window's pixel size, decoded now if need be. A
    // picture that cannot be decoded is a null image, and its error is
    // reported once on standard error.
    const QImage& picture();
    // Whether the picture is decoded and held now.
    bool holdsPicture() const { return !image_.isNull(); }
    // The picture a test shows after this one: decoded while the window is
    // idle once this one is in view.
    void setNext(PictureControl* next) { next_ = next; }

protected:
    void paintEvent(QPaintEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    int number_;
    PictureDecoder decode_;
    QImage image_;
    bool failed_ = false;
    PictureControl* next_ = nullptr;
};

// Whether `size` bytes at `data` lie in a read-only part of the program file
// or a library as mapped from disk: pages there that are given back come
// back from the file when read again. False where this cannot be told.
bool pagesComeBackFromFile(const void* data, qint64 size);
