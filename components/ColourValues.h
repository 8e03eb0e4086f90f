// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The named colours of the components, as red, green and blue, without Qt:
// the window's layout names them, and every front end that draws the
// layout reads their values here. KRAMELIT_NAMED_COLOURS(X) calls
// X(name, red, green, blue) for each.
#define KRAMELIT_NAMED_COLOURS(X) \
  X(clWhite, 255, 255, 255)       \
  X(clBlack, 0, 0, 0)             \
  X(clGray, 128, 128, 128)        \
  X(clGreen, 0, 128, 0)           \
  X(clWindowText, 0, 0, 0)
