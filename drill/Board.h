// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

namespace drill {

// The window's labels that the drill writes and reads, listed once: the
// enum, the names below and every table of the window or a test that is
// indexed by a Field are made from this list, so they cannot fall out of
// order. DRILL_FIELDS(X) calls X(name) for each, in the enum's order; the
// names are the labels' own.
#define DRILL_FIELDS(X) \
  X(L_tema)             \
  X(L_pr1)              \
  X(L_znak)             \
  X(L_pr2)              \
  X(L_ravno)            \
  X(L_otv)              \
  X(L_ver)              \
  X(Lbl_zad)            \
  X(Lbl_osh)            \
  X(Ls)                 \
  X(Lds)                \
  X(Lm)                 \
  X(Ldm)

enum class Field {
#define DRILL_FIELD_ENUMERATOR(name) name,
  DRILL_FIELDS(DRILL_FIELD_ENUMERATOR)
#undef DRILL_FIELD_ENUMERATOR
};

// The labels' names, indexed by Field.
inline constexpr std::string_view kFieldNames[] = {
#define DRILL_FIELD_NAME(name) #name,
    DRILL_FIELDS(DRILL_FIELD_NAME)
#undef DRILL_FIELD_NAME
};
inline constexpr std::size_t kFieldCount = std::size(kFieldNames);

inline constexpr std::string_view FieldName(Field f) {
  return kFieldNames[static_cast<std::size_t>(f)];
}

// What the drill needs of the window; captions are UTF-8. The captions are
// the only copy of the board's texts: the drill keeps no shadow of them, so
// the pupil's answer is whatever L_otv shows. The keypad changes the answer
// at its end and asks small questions of it, so that a key press costs the
// same however long the answer has grown: the queries and the two edits
// must not cost more than the text they are handed (or one character).
class Board {
 public:
  virtual ~Board() = default;
  virtual void SetCaption(Field f, std::string_view utf8) = 0;
  virtual void AppendToCaption(Field f, std::string_view utf8) = 0;
  // Takes off the last whole character (not just its last byte); an empty
  // caption stays empty.
  virtual void RemoveLastCharacter(Field f) = 0;
  virtual bool CaptionIs(Field f, std::string_view utf8) const = 0;
  virtual bool CaptionContains(Field f, char ascii) const = 0;

  virtual int Left(Field f) const = 0;
  virtual int Width(
      Field f) const = 0;  // read right after a caption changes, it is the new caption's width
  virtual void SetLeft(Field f, int left) = 0;
  virtual void SetTop(Field f, int top) = 0;
  virtual void SetFontSize(Field f, int points) = 0;

  virtual void SetModeDotTop(int top) = 0;  // Sh_ind, the dot beside the selected mode's button
  virtual void SetTimerEnabled(bool enabled) = 0;  // the stopwatch's timer
};

}  // namespace drill
