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
//
// Where the pictures are not compiled in (the browser), their bytes come
// from a source set at start (readPicturesFrom), asked for at the same
// moments; a picture whose bytes have not come yet shows the window's navy
// until they do.

#include <QImage>
#include <QWidget>

// Decodes picture `number` at `size` logical pixels and `devicePixelRatio`;
// throws on failure.
using PictureDecoder = QImage (*)(int number, QSize size, qreal devicePixelRatio);

// Picture `number`'s JPEG bytes from outside the program, or empty while
// they are on their way: its control is then told by bytesArrived() or
// bytesNotFetched(). Throws where they cannot be had.
using PictureBytes = QByteArray (*)(int number);

// Has decodePicture() read the pictures' bytes from `bytes` instead of the
// program's resources. Set once at start, before the window shows, where
// the pictures are not compiled in.
void readPicturesFrom(PictureBytes bytes);

// Decodes picture `number` (1..39) from the program's resources, scaled to
// `size` logical pixels at `devicePixelRatio`. Throws if it cannot. Where
// readPicturesFrom() has named a source, it reads the bytes from there
// instead, and gives a null image while they are on their way.
QImage decodePicture(int number, QSize size, qreal devicePixelRatio);

// The picture's file name, as its resource, its file on the web site and its
// messages name it: "Image07.jpg".
QString pictureFileName(int number);

// Decodes JPEG `bytes` the same way. Throws if they are no picture.
QImage decodeJpeg(const QByteArray& bytes, QSize size, qreal devicePixelRatio);

// A picture control: shows one picture stretched over its whole rectangle,
// or the window's navy where the picture could not be decoded.
class PictureControl : public QWidget {
    Q_OBJECT // the class name gives it its own accessible interface
public:
    // `decode` is decodePicture, but for tests that make pictures fail. A
    // decoder may give a null image for a picture whose bytes are on their
    // way: the control is then told by bytesArrived() or bytesNotFetched().
    PictureControl(QWidget* parent, int number, PictureDecoder decode = decodePicture);

    int number() const { return number_; }

    // The picture at the window's pixel size, decoded now if need be. A
    // picture that cannot be decoded is a null image, and its error is
    // reported once on standard error.
    const QImage& picture();
    // Whether the picture is decoded and held now.
    bool holdsPicture() const { return !image_.isNull(); }
    // The picture a test shows after this one: decoded while the window is
    // idle once this one is in view.
    void setNext(PictureControl* next) { next_ = next; }

    // The bytes the control waited for have come: it is repainted where in
    // view, or decoded now where it is the next picture of the test.
    void bytesArrived();
    // They could not be fetched: the place stays navy, and they are asked
    // for again only when the picture is next needed (shown anew, or
    // decoded ahead after it was hidden), not at every repaint.
    void bytesNotFetched();

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    int number_;
    PictureDecoder decode_;
    QImage image_;
    bool failed_ = false;
    bool waiting_ = false;   // for bytes on their way
    bool unfetched_ = false; // until next needed
    PictureControl* next_ = nullptr;
};

// Whether `size` bytes at `data` lie in a read-only part of the program file
// or a library as mapped from disk: pages there that are given back come
// back from the file when read again. False where this cannot be told.
bool pagesComeBackFromFile(const void* data, qint64 size);
