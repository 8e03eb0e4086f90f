// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "components/Classes.h"

// Asks for the system's visual style. Qt draws every window in its style
// always, so the marker only has to be there.
class TXPManifest : public TComponent {
 public:
  explicit TXPManifest(TComponent* owner) : TComponent(owner) {}
};
