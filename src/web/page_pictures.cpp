// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/page_pictures.h"

#include "web/picture_supply.h"
#include "window/picture.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <string>

namespace {

class PagePictures : public PictureFetcher {
public:
    QByteArray held(int number) override
    {
        const emscripten::val bytes = pictures().call<emscripten::val>("held", number);
        if (bytes.isUndefined() || bytes.isNull())
            return {};
        // Copied straight into the program's memory: nothing in between
        // allocates, so the view stays valid.
        QByteArray copy(bytes["length"].as<qsizetype>(), Qt::Uninitialized);
        emscripten::val(emscripten::typed_memory_view(std::size_t(copy.size()), reinterpret_cast<std::uint8_t*>(copy.data())))
            .call<void>("set", bytes);
        return copy;
    }

    void fetch(int number) override { pictures().call<void>("fetch", number); }

private:
    static emscripten::val pictures() { return emscripten::val::module_property("emtestPictures"); }
};

PictureSupply& supply()
{
    // Lives as long as the program: the page may answer at any time.
    static PagePictures page;
    static PictureSupply supply(page);
    return supply;
}

// The page's answers.
void arrived(int number)
{
    supply().arrived(number);
}

void failed(int number, const std::string& why)
{
    supply().failed(number, QString::fromStdString(why));
}

} // namespace

EMSCRIPTEN_BINDINGS(emtest_page_pictures)
{
    emscripten::function("emtestPictureArrived", &arrived);
    emscripten::function("emtestPictureFailed", &failed);
}

void supplyPicturesFromPage()
{
    supply();
    readPicturesFrom(suppliedPictureBytes);
}
