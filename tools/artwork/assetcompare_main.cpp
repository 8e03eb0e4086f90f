// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// kramelit-assetcompare <fresh-dir> <committed-dir> <file>[,<file>...]
//   compares a fresh drawing of the assets with the committed ones: by bytes
//   when both folders' drawn.txt name the same quantiser, otherwise the
//   GIFs' drawings and decoded pictures (asset_compare.h). It says which,
//   prints one line per file, and exits non-zero if any file differs.
//   KRAMELIT_ASSETS_COMPARE=decoded asks for the decoded comparison even
//   when the quantisers are the same.

#include "asset_compare.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: kramelit-assetcompare <fresh-dir> <committed-dir> <files>\n");
    return 2;
  }
  const char* asked = std::getenv("KRAMELIT_ASSETS_COMPARE");
  if (asked && *asked && std::strcmp(asked, "decoded") != 0) {
    std::fprintf(stderr,
                 "kramelit-assetcompare: KRAMELIT_ASSETS_COMPARE is \"decoded\" or unset\n");
    return 2;
  }
  std::vector<std::string> files;
  for (const char *p = argv[3], *comma; *p; p = *comma ? comma + 1 : comma) {
    comma = std::strchr(p, ',');
    if (!comma) comma = p + std::strlen(p);
    if (comma > p) files.emplace_back(p, comma);
  }

  const assetcompare::Outcome outcome =
      assetcompare::compareFolders(argv[1], argv[2], files, asked && *asked);
  if (!outcome.error.empty()) {
    std::printf("kramelit-assetcompare: %s\n", outcome.error.c_str());
    return 1;
  }
  std::printf("%s\n", outcome.why.c_str());
  for (const std::string& line : outcome.lines) std::printf("  %s\n", line.c_str());
  if (outcome.mode == assetcompare::Mode::Decoded)
    std::printf("largest colour difference over the pictures: %d (bound %d)\n", outcome.largest,
                assetcompare::kColourBound);
  if (!outcome.stale.empty()) {
    std::printf("%zu of %d files differ from a fresh drawing (run `make assets`):",
                outcome.stale.size(), outcome.compared);
    for (const std::string& file : outcome.stale) std::printf(" %s", file.c_str());
    std::printf("\n");
    return 1;
  }
  std::printf("all %d files agree\n", outcome.compared);
  return 0;
}
