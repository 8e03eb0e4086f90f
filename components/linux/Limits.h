// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the program needs of the system, looked at before Qt starts.

namespace desktop::detail {

// Where the system limits files or address space below what the program
// needs, raises the soft limit up to the hard one, or says in one line
// what runs short: the libraries the window stands on fail worse than that
// (GLib stops the program when it cannot make an event file, fontconfig
// crashes when memory runs out while it reads its files, and Qt goes on
// without the thread that reads the display's events). Under a limited
// address space, malloc keeps one arena for all threads rather than
// reserving 64 MiB for each. Then tries as many threads at once as the
// window needs. False after the line is written to stderr.
bool EnoughOfTheSystem();

}  // namespace desktop::detail
