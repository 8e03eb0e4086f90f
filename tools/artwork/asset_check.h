// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

// Checks the window's pictures and the program's icon against what they
// must be: sizes, colour tables, transparency, the shapes and their rings,
// the board's regions, and that each key shows its own glyph.
namespace assetcheck {

struct Result {
  std::string file;                   // the file's name within its folder
  std::vector<std::string> problems;  // empty when the file passes

  bool ok() const { return problems.empty(); }
};

// The sixteen picture stems, "board" to "key_internet".
const std::vector<std::string>& pictureNames();

// Checks one GIF as the picture `name` drawn at `scale` (1 or 2).
Result checkPicture(const std::string& path, const std::string& name, int scale);

// Checks app_icon.ico, and app_icon.png against it, in `dir`.
Result checkIcon(const std::string& dir);

// Checks app_icon_windows.ico in `dir`: 16 to 256 pixels in 32-bit colour,
// each the same drawing as the icon theme's PNGs there.
Result checkWindowsIcon(const std::string& dir);

// Every picture at both scales and both icons.
std::vector<Result> checkDirectory(const std::string& dir);

}  // namespace assetcheck
