#pragma once

#include "palette.h"

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

namespace artwork {

// The sixteen window pictures by file stem: "board", "key_0" ... "key_9",
// "key_comma", "key_delete", "key_check", "key_stopwatch", "key_internet".
const std::vector<std::string>& pictureNames();

// A picture drawn in full colour, before it is mapped to its colour table.
struct Drawing {
  QImage colour;                      // RGB32, the size of the picture times the scale
  std::vector<std::uint8_t> inside;   // non-zero for the pixels of the drawn shape
  PaletteRequest palette;
};

// Draws one picture at 1 (natural size) or 2 (every coordinate doubled).
// Returns an empty drawing for an unknown name.
Drawing drawPicture(const std::string& name, int scale);

}  // namespace artwork
