// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/picture_supply.h"

#include "messages.h"
#include "window/layout.h"
#include "window/picture.h"

#include <QApplication>

#include <stdexcept>

namespace {

// The supply made last, not owned here; null before the first is made.
PictureSupply* currentSupply = nullptr;

// The program's controls that show picture `number` (the window has one).
template <typename Tell>
void tellControls(int number, Tell tell)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        for (PictureControl* control : window->findChildren<PictureControl*>())
            if (control->number() == number)
                tell(*control);
}

} // namespace

PictureSupply::PictureSupply(PictureFetcher& fetcher) : fetcher_(fetcher)
{
    currentSupply = this;
}

PictureSupply::~PictureSupply()
{
    // A later supply may have taken over by now, and the end of an older one must not unset it.
    if (currentSupply == this)
        currentSupply = nullptr;
}

PictureSupply* PictureSupply::current()
{
    return currentSupply;
}

QByteArray PictureSupply::bytes(int number)
{
    QByteArray held = fetcher_.held(number);
    // insert() reports true only for a number not yet in the set, so repeated reads before the
    // answer cause a single fetch. The number stays there until arrived() or failed() removes it.
    if (held.isEmpty() && onTheWay_.insert(number).second)
        fetcher_.fetch(number);
    return held;
}

void PictureSupply::fetchAhead(int number)
{
    // Both ends are included, hence the "- 1" in the ranges below. held() is not consulted, so a
    // picture the page already has is requested too.
    auto ask = [this](int first, int last) {
        for (int n = first; n <= last; ++n)
            if (onTheWay_.insert(n).second)
                fetcher_.fetch(n); // the page answers at once for one it holds
    };
    if (number == kTitleBanner)
        ask(kFirstLevelPicture, kFirstQuestionPicture - 1);
    else if (number == kEndOfTestPicture)
        ask(kFirstGradePicture, kEndOfTestPicture - 1);
}

void PictureSupply::arrived(int number)
{
    // Removed before the controls are told: one that reads again at once and still finds no bytes
    // can then start a new fetch.
    onTheWay_.erase(number);
    tellControls(number, [](PictureControl& control) { control.bytesArrived(); });
}

void PictureSupply::failed(int number, const QString& why)
{
    onTheWay_.erase(number);
    say(Message::PictureNotFetched, {pictureFileName(number), why});
    tellControls(number, [](PictureControl& control) { control.bytesNotFetched(); });
}

QByteArray suppliedPictureBytes(int number)
{
    PictureSupply* supply = PictureSupply::current();
    if (!supply)
        throw std::runtime_error("no picture supply");
    const QByteArray bytes = supply->bytes(number);
    // Waits for this picture's own bytes, so the ones that may follow don't compete with it for
    // the network.
    if (!bytes.isEmpty())
        supply->fetchAhead(number);
    return bytes;
}
