// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// While Qt starts, what it says is held back: a platform that does not
// connect complains in several lines, which are dropped when the start
// tries again or ends in one line of its own. Once Qt is up, what was held
// is said after all. A fatal message (Qt found no platform at all) ends the
// program here with one line and status 1, where Qt would abort.

namespace desktop::detail {

// Puts our handler in Qt's place, once however often it is called.
void StartHolding();
// Forgets what was held so far (a try that is given up).
void DropHeld();
// Puts Qt's handler back and, when `say`, says what was held through it.
void StopHolding(bool say);

}  // namespace desktop::detail
