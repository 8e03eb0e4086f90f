// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Which platforms Qt is asked to try, in which order, and how they are
// named in the line that says they refused.

#include <QByteArray>

#include <string>
#include <vector>

namespace desktop::detail {

// The platform Qt comes up on when none of those it was given connects: it
// needs no display, so the QApplication is made anyway, and the start can
// see that the connection was refused and try again instead of Qt
// aborting.
inline constexpr char kNoDisplayPlatform[] = "minimal";

// The names of the platforms Qt may try: those of QT_QPA_PLATFORM, else of
// the list the application hands Qt where the user names none (which is
// Qt's own choice, X or Wayland, where there is no DISPLAY either). Whichever
// of them Qt prefers, one answering may be enough.
std::vector<std::string> PlatformsToTry();

// The platforms Qt should try, as a "-platform" value, or empty for Qt's
// own choice. The user's QT_QPA_PLATFORM always wins; where every platform
// in it (or in the default list) needs a display, kNoDisplayPlatform goes
// last, so that a refused connection can be tried again.
QByteArray PreferredPlatforms();

// The list without the Wayland compositors that do not answer: when Qt
// comes to one, libwayland says so on stderr in a line of its own. An X
// server is not asked here: that would be one more connection for a busy
// server to refuse.
QByteArray WithoutSilentCompositors(const QByteArray& platforms);

// What Qt was asked to connect to, for the line that says it was refused.
std::string Displays(const QByteArray& platforms);

}  // namespace desktop::detail
