// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "assets/picture_table.h"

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

// Every button of the window is this size, in this face.
inline constexpr int kButtonWidth = 150;
inline constexpr int kButtonHeight = 30;
inline constexpr std::string_view kButtonFace = "Arial";
inline constexpr int kButtonCharHeight = 19;

struct Button {
  std::string_view component;  // the window's field, "SB1"
  int left = 0;                // the top-left corner in the window
  int top = 0;
  std::string_view caption;  // UTF-8
};

// The layout is read twice, for the window's row and for its buttons: each
// reading takes its rows through KRAMELIT_TAKE_FORM and KRAMELIT_TAKE_BUTTON,
// and the rows that neither wants are read as nothing.
#define KRAMELIT_FORM(...) KRAMELIT_TAKE_FORM(__VA_ARGS__)
#define KRAMELIT_BUTTON(...) KRAMELIT_TAKE_BUTTON(__VA_ARGS__)
#define KRAMELIT_LABEL(...)
#define KRAMELIT_SHAPE(...)
#define KRAMELIT_PICTURE(...)
#define KRAMELIT_KEYS()

#define KRAMELIT_TAKE_FORM(caption_, width_, height_, face_, charHeight_, r_, g_, b_) \
  .caption = caption_, .width = width_, .height = height_, .face = face_,             \
  .charHeight = charHeight_, .green = {r_, g_, b_},
#define KRAMELIT_TAKE_BUTTON(...)
inline constexpr Form kForm = {
#include "window/layout.def"
};
#undef KRAMELIT_TAKE_BUTTON
#undef KRAMELIT_TAKE_FORM

#define KRAMELIT_TAKE_FORM(...)
#define KRAMELIT_TAKE_BUTTON(component_, left_, top_, caption_, description_) \
  {.component = #component_, .left = left_, .top = top_, .caption = caption_},
inline constexpr Button kButtons[] = {
#include "window/layout.def"
};
#undef KRAMELIT_TAKE_BUTTON
#undef KRAMELIT_TAKE_FORM

#undef KRAMELIT_KEYS
#undef KRAMELIT_PICTURE
#undef KRAMELIT_SHAPE
#undef KRAMELIT_LABEL
#undef KRAMELIT_BUTTON
#undef KRAMELIT_FORM

// The row of a button, found while compiling: a name that is not in the
// layout does not compile.
consteval const Button& ButtonOf(std::string_view component) {
  return RowOf(kButtons, component, "no such button in window/layout.def");
}

}  // namespace kramelit::layout
