// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace drill {

// An exact decimal number held as a whole number of thousandths; no operand
// of the drill has more than three fraction digits, so nothing is rounded.
// Example: 37,45 is 37450 thousandths and 5,105 is 5105.
class Dec {
 public:
  constexpr Dec() = default;
  static constexpr Dec FromThousandths(std::int64_t t) { return Dec(t); }
  static constexpr Dec FromWhole(std::int64_t w) { return Dec(w * kScale); }
  constexpr std::int64_t Thousandths() const { return thousandths_; }

  friend constexpr auto operator<=>(Dec, Dec) = default;
  friend constexpr Dec operator+(Dec a, Dec b) { return Dec(a.thousandths_ + b.thousandths_); }
  friend constexpr Dec operator-(Dec a, Dec b) { return Dec(a.thousandths_ - b.thousandths_); }

  static constexpr std::int64_t kScale = 1000;

 private:
  constexpr explicit Dec(std::int64_t t) : thousandths_(t) {}
  std::int64_t thousandths_ = 0;
};

// The number texts always use a comma, whatever the user's locale: they are
// the drill's own notation, compared character for character with what the
// pupil types. None of them goes through locale-aware formatting.

// Fixed notation without leading zeros in the integral part and without
// trailing fraction zeros: 49950 -> "49,95", 50000 -> "50", 5105 -> "5,105",
// 0 -> "0". The drill passes only non-negative numbers; a negative one is
// written with a leading minus sign.
std::string DecToStr(Dec value);

// Reads "digits,digits" (or plain digits) as written by the drill: 12,5 and
// 12,50 both read as 12500 thousandths, 5,105 as 5105. The text must be the
// drill's own: at most three fraction digits, only digits and one comma.
Dec StrToDec(std::string_view text);

// Decimal digits without leading zeros; 0 -> "0".
std::string IntToStr(std::int64_t value);

}  // namespace drill
