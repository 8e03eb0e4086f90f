// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string_view>

// The window's own values from window/layout.def, as data that needs no Qt;
// the components' rows are expanded where they are made.
namespace kramelit::layout {

struct Form {
  std::string_view caption;  // UTF-8
  int width = 0;             // the client area
  int height = 0;
  std::string_view face;  // the labels' face where they have none of their own
  int charHeight = 0;
  std::uint8_t green[3] = {};  // the colour the window takes once it is made
};

inline constexpr Form kForm = {
#define KRAMELIT_FORM(caption_, width_, height_, face_, charHeight_, r_, g_, b_) \
  .caption = caption_, .width = width_, .height = height_, .face = face_,        \
  .charHeight = charHeight_, .green = {r_, g_, b_},
#define KRAMELIT_LABEL(...)
#define KRAMELIT_BUTTON(...)
#define KRAMELIT_SHAPE(...)
#define KRAMELIT_PICTURE(...)
#define KRAMELIT_KEYS()
#include "window/layout.def"
#undef KRAMELIT_KEYS
#undef KRAMELIT_PICTURE
#undef KRAMELIT_SHAPE
#undef KRAMELIT_BUTTON
#undef KRAMELIT_LABEL
#undef KRAMELIT_FORM
};

// Every button of the window is this size, in this face.
inline constexpr int kButtonWidth = 150;
inline constexpr int kButtonHeight = 30;
inline constexpr std::string_view kButtonFace = "Arial";
inline constexpr int kButtonCharHeight = 19;

}  // namespace kramelit::layout
