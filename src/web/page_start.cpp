// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/page_start.h"

#include "web/page_mirror.h"
#include "web/page_pictures.h"
#include "web/page_report.h"
#include "window/form1.h"
#include "window/placement.h"

void showInPage(Form1& form)
{
    // The pictures are files of the web page there, not in the program:
    // the supply is in place before the first frame decodes the banner.
    supplyPicturesFromPage();
    // No frame of its own to be fitted in.
    form.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    placeOnScreen(form);
    form.show();
    // The browser hears nothing from the toolkit's accessibility: the page
    // keeps a copy of the window's tree for screen readers.
    mirrorIntoPage(form);
    // What the pupil does, for a learning platform that opened the page.
    reportToPage(form);
}
