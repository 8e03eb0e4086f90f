// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/Desktop.h"
#include "window/Identity.h"
#include "window/Unit1.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
  if (!desktop::CheckDisplay()) return 1;
  TApplication application(argc, argv);
  try {
    Application->Initialize(ProgramIdentity());
    Application->CreateForm(Form1);
    return Application->Run();
  } catch (const std::exception& e) {
    // Only a broken build gets here (a compiled-in picture that does not
    // decode); say what it was instead of showing a window with holes.
    std::fprintf(stderr, "kramelit: %s\n", e.what());
    return 1;
  }
}
