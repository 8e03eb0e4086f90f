// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the middles of the window's keys and buttons, one `name x y` line
// each in client coordinates, for the shell scripts that click them under
// Wine: they click where the C++ tests click, at the places the window's
// own tables give, and a key that moves there moves for them too.
//   usage: kramelit-places <file>

#include "tests/support/places.h"

#include <QPoint>

#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kramelit-places <file>\n");
    return 2;
  }
  namespace places = kramelit::places;
  std::vector<std::pair<std::string, QPoint>> rows;
  try {
    for (char digit = '0'; digit <= '9'; ++digit)
      rows.emplace_back(std::string(1, digit), places::Typing(digit));
    rows.insert(rows.end(), {
                                {"comma", places::Typing(',')},
                                {"delete", places::Delete()},
                                {"check", places::Check()},
                                {"stopwatch", places::Stopwatch()},
                                {"web", places::Internet()},
                                {"reset", places::kReset},
                                {"addition", places::kAddition},
                                {"subtraction", places::kSubtraction},
                                {"task", places::kTask},
                                {"exit", places::kExit},
                            });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kramelit-places: %s\n", e.what());
    return 1;
  }
  // Binary, so that the lines end as the shell reads them, not in CR LF.
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  for (const auto& [name, place] : rows)
    std::fprintf(out, "%s %d %d\n", name.c_str(), place.x(), place.y());
  const bool written = !std::ferror(out);
  if (std::fclose(out) != 0 || !written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
