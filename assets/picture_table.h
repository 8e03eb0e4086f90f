// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string_view>

// The rows of assets/pictures.def as data, for the window, the drawing tool
// and the tests. Plain C++: the drawing tool uses it without the program.
namespace kramelit {

// What a click on a picture does.
struct KeyAction {
  enum Kind { kNothing, kDigit, kComma, kDelete, kCheck, kStopwatch, kInternet };
  Kind kind = kNothing;
  int digit = 0;  // the digit typed, for kDigit

  friend constexpr bool operator==(const KeyAction&, const KeyAction&) = default;
};

// The words of the table's action column.
namespace key_action {
inline constexpr KeyAction NoAction{KeyAction::kNothing};
constexpr KeyAction Digit(int digit) { return {KeyAction::kDigit, digit}; }
inline constexpr KeyAction Comma{KeyAction::kComma};
inline constexpr KeyAction Delete{KeyAction::kDelete};
inline constexpr KeyAction Check{KeyAction::kCheck};
inline constexpr KeyAction Stopwatch{KeyAction::kStopwatch};
inline constexpr KeyAction Internet{KeyAction::kInternet};
}  // namespace key_action

struct Picture {
  std::string_view component;  // the window's field, "Image4"
  std::string_view file;       // "key_6": assets/key_6.gif and assets/key_6@2x.gif
  int left = 0;                // the top-left corner in the window
  int top = 0;
  KeyAction action;
  std::string_view accessibleName;  // UTF-8
  // What a screen reader says the key does, after its name; UTF-8.
  std::string_view accessibleDescription;
};

inline constexpr Picture kPictures[] = {
#define KRAMELIT_PICTURE_ROW(component_, file_, left_, top_, action_, accessibleName_, \
                             accessibleDescription_)                                   \
  {.component = #component_,                                                           \
   .file = #file_,                                                                     \
   .left = left_,                                                                      \
   .top = top_,                                                                        \
   .action = key_action::action_,                                                      \
   .accessibleName = accessibleName_,                                                  \
   .accessibleDescription = accessibleDescription_},
#define KRAMELIT_BOARD KRAMELIT_PICTURE_ROW
#define KRAMELIT_KEY KRAMELIT_PICTURE_ROW
#include "assets/pictures.def"
#undef KRAMELIT_KEY
#undef KRAMELIT_BOARD
#undef KRAMELIT_PICTURE_ROW
};

// The row of a component in a table of rows that name one, found while
// compiling: a name that is not in the table does not compile, and says
// `missing`.
template <typename Row, std::size_t N>
consteval const Row& RowOf(const Row (&rows)[N], std::string_view component, const char* missing) {
  for (const Row& row : rows)
    if (row.component == component) return row;
  throw missing;
}

// The row of a picture's component.
consteval const Picture& PictureOf(std::string_view component) {
  return RowOf(kPictures, component, "no such component in assets/pictures.def");
}

}  // namespace kramelit
