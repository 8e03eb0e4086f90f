// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "palette.h"

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

namespace artwork {

// The sixteen window pictures by file stem, in the order of the window's
// table of pictures: "board", then the keys ("key_6" ... "key_internet").
const std::vector<std::string>& pictureNames();

// The file a picture is stored in at 1 (natural size) or 2 (double size):
// "key_6.gif", "key_6@2x.gif".
std::string pictureFileName(const std::string& name, int scale);

// A picture drawn in full colour, before it is mapped to its colour table.
struct Drawing {
  QImage colour;                     // RGB32, the size of the picture times the scale
  std::vector<std::uint8_t> inside;  // non-zero for the pixels of the drawn shape
  PaletteRequest palette;
};

// Draws one picture at 1 (natural size) or 2 (every coordinate doubled).
// Returns an empty drawing for an unknown name.
Drawing drawPicture(const std::string& name, int scale);

}  // namespace artwork
