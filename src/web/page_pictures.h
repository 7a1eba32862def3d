// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The browser build only: the pictures come from the page
// (Module.emtestPictures, src/web/pictures.js), which fetches them from the
// web site or holds them inside the single-file page.

// Makes the page the program's picture supply, for as long as it runs: the
// window reads its pictures from there.
void supplyPicturesFromPage();
