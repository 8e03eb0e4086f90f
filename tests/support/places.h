// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The places a pupil clicks, read from the window's own tables (the
// buttons of window/layout.def, the keys of assets/pictures.def), so that a
// control that moves there moves here too. A test that must catch a wrong
// place in those tables pins the places on its own.

#include "assets/picture_table.h"
#include "assets/resources.h"
#include "components/GIFImage.h"
#include "window/Layout.h"

#include <QPoint>
#include <QRect>

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kramelit::places {

// The middle of a button, by its component's name ("SB1").
consteval QPoint Button(std::string_view component) {
  const layout::Button& button = layout::ButtonOf(component);
  return {button.left + layout::kButtonWidth / 2, button.top + layout::kButtonHeight / 2};
}

// The middle of the key that does `action`, sized by its picture.
inline QPoint Key(KeyAction action) {
  static const std::vector<QRect> boxes = [] {
    std::vector<QRect> all;
    for (const Picture& picture : kPictures) {
      TGIFImage image;
      image.LoadFromResource(PictureResource(picture));
      if (image.Empty())
        throw std::runtime_error("no picture for " + std::string(picture.component));
      all.emplace_back(picture.left, picture.top, image.Width(), image.Height());
    }
    return all;
  }();
  for (std::size_t i = 0; i < std::size(kPictures); ++i)
    if (kPictures[i].action == action && action != key_action::NoAction)
      return boxes[i].topLeft() + QPoint(boxes[i].width() / 2, boxes[i].height() / 2);
  throw std::invalid_argument("no key does that");
}

// The key that types `c`: a digit or the comma.
inline QPoint Typing(char c) {
  return Key(c == ',' ? key_action::Comma : key_action::Digit(c - '0'));
}

// The window's other keys and its buttons, by what they do.
inline QPoint Delete() { return Key(key_action::Delete); }
inline QPoint Check() { return Key(key_action::Check); }
inline QPoint Stopwatch() { return Key(key_action::Stopwatch); }
inline QPoint Internet() { return Key(key_action::Internet); }
inline constexpr QPoint kAddition = Button("SB1");
inline constexpr QPoint kSubtraction = Button("SB2");
inline constexpr QPoint kTask = Button("SB_zad");
inline constexpr QPoint kReset = Button("SpeedButton3");
inline constexpr QPoint kExit = Button("SpeedButton1");

}  // namespace kramelit::places
