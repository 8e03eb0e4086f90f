// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/Desktop.h"
#include "window/Identity.h"
#include "window/StartWords.h"
#include "window/Unit1.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv) {
  const desktop::StartVoice voice{
      kProgramName,
      StartTranslatorFor(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"))};
  if (!desktop::CheckDisplay(voice)) return 1;
  try {
    TApplication application(argc, argv);
    Application->Initialize(ProgramIdentity());
    Application->CreateForm(Form1);
    return Application->Run();
  } catch (const std::exception& e) {
    // A display that keeps turning the window away, a system out of what
    // the start needs, or a broken build (a compiled-in picture that does
    // not decode): say what it was in one line instead of aborting or
    // showing a window with holes.
    std::fprintf(stderr, "%s: %s\n", kProgramName, e.what());
    return 1;
  }
}
