// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The browser's pictures. They are not compiled into the program there but
// are files of the web site beside it (or data inside the single-file page),
// which the page holds once it has fetched them. The program asks the page
// for a picture when it is first about to be needed, at the moments the
// desktop program decodes one, and decodes it once its bytes have come; until
// then its place shows the window's navy. Nothing waits for the network:
// the page answers later, and the program carries on meanwhile.
//
// The window reads the pictures' bytes through suppliedPictureBytes(), which
// the browser's start names to it (readPicturesFrom, src/window/picture.h).
// Plain C++ over an interface to the page, so that the Linux tests drive it
// with a page of their own (src/web/page_pictures.cpp is the browser's).

#include <QByteArray>
#include <QString>

#include <set>

// The page's side.
class PictureFetcher {
public:
    virtual ~PictureFetcher() = default;
    // Picture `number`'s JPEG bytes if the page holds them now, or empty.
    virtual QByteArray held(int number) = 0;
    // Asks the page to fetch picture `number`. It answers later, never
    // within this call, through PictureSupply::arrived() or failed().
    virtual void fetch(int number) = 0;
};

class PictureSupply {
public:
    // The supply the browser's pictures are read from while it lives.
    explicit PictureSupply(PictureFetcher& fetcher);
    ~PictureSupply();
    PictureSupply(const PictureSupply&) = delete;
    PictureSupply& operator=(const PictureSupply&) = delete;
    static PictureSupply* current();

    // Picture `number`'s bytes if the page holds them; otherwise empty, and
    // the page is asked for them unless they are on their way already.
    QByteArray bytes(int number);
    // Asks for the pictures that may come after picture `number` other than
    // the next one of a test (which is asked for as it is decoded ahead):
    // after the title banner any of the level pictures, after the end of
    // the test any of the grade pictures.
    void fetchAhead(int number);

    // The page's answers. The picture control waiting for the bytes is
    // repainted, or decoded now if it is the next picture of the test. A
    // picture that could not be fetched is said, its place stays navy, and
    // it is asked for again when it is next needed.
    void arrived(int number);
    void failed(int number, const QString& why);

private:
    PictureFetcher& fetcher_;
    std::set<int> onTheWay_;
};

// Picture `number`'s bytes from the current supply, as the window reads them
// (a PictureBytes): empty where they have not come yet (they are asked for,
// and its control is told when they come). Once given, what may come after
// the picture is asked for ahead (PictureSupply::fetchAhead). Throws where
// there is no supply.
QByteArray suppliedPictureBytes(int number);
