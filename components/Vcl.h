// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The whole component library: the form, its controls, the timer, the GIF
// picture, the application object, how a form reads to a screen reader and
// what meets the desktop.
#include "components/Accessibility.h"
#include "components/Buttons.h"
#include "components/Classes.h"
#include "components/Controls.h"
#include "components/Desktop.h"
#include "components/ExtCtrls.h"
#include "components/Forms.h"
#include "components/GIFImage.h"
#include "components/Graphics.h"
#include "components/StdCtrls.h"
#include "components/XPMan.h"
