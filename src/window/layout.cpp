// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The layout tables are checked once, here: a mistake in them stops the
// build with one message that names it and its row.

#include "layout.h"

static_assert(layoutIsSound(kControls, kPictureCount, kStackingFromBottom));
