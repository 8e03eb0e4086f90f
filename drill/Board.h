#pragma once

#include <string>
#include <string_view>

namespace drill {

// The window's fields that the drill reads and writes. Sh_ind is the mode dot.
enum class Field { L_tema, L_pr1, L_znak, L_pr2, L_ravno, L_otv, L_ver, Lbl_zad, Lbl_osh, Ls, Lds, Lm, Ldm, Sh_ind };

// What the drill needs of the window; captions are UTF-8. The captions are
// the only copy of the board's texts: the drill keeps no shadow of them, so
// the pupil's answer is whatever L_otv shows.
class Board {
 public:
  virtual ~Board() = default;
  virtual std::string Caption(Field f) const = 0;
  virtual void SetCaption(Field f, std::string_view utf8) = 0;
  virtual int Left(Field f) const = 0;
  virtual int Width(Field f) const = 0;  // read right after SetCaption, it is the new caption's width
  virtual void SetLeft(Field f, int left) = 0;
  virtual void SetTop(Field f, int top) = 0;
  virtual void SetFontSize(Field f, int points) = 0;
  virtual void SetTimerEnabled(bool enabled) = 0;  // the stopwatch's timer
};

}  // namespace drill
