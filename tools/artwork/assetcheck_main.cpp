// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// kramelit-assetcheck <dir>: checks every picture and the icon in <dir>,
// prints one line per file and exits non-zero if any file fails.

#include "asset_check.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kramelit-assetcheck <dir>\n");
    return 2;
  }
  int failed = 0;
  for (const assetcheck::Result& result : assetcheck::checkDirectory(argv[1])) {
    if (result.ok()) {
      std::printf("ok    %s\n", result.file.c_str());
      continue;
    }
    ++failed;
    std::printf("FAIL  %s:", result.file.c_str());
    const char* separator = " ";
    for (const std::string& problem : result.problems) {
      std::printf("%s%s", separator, problem.c_str());
      separator = "; ";
    }
    std::printf("\n");
  }
  if (failed) std::printf("%d file(s) failed\n", failed);
  return failed ? 1 : 0;
}
