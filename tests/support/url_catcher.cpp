// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/url_catcher.h"

#include <QDesktopServices>

// Registers itself as the scheme's handler and unregisters when destroyed, so QDesktopServices is
// not left with a dead object.
UrlCatcher::UrlCatcher(const QString& scheme) : scheme_(scheme) {
  QDesktopServices::setUrlHandler(scheme_, this, "open");
}

UrlCatcher::~UrlCatcher() { QDesktopServices::unsetUrlHandler(scheme_); }
