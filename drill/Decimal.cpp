// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drill/Decimal.h"

#include <array>
#include <cassert>
#include <charconv>

namespace drill {

namespace {

// The fraction digits a Dec holds: its scale is ten to this power.
constexpr int kFractionDigits = [] {
  int digits = 0;
  // Dividing 1000 by ten until 1 is left takes three steps, so three digits.
  for (std::int64_t scale = Dec::kScale; scale > 1; scale /= 10) ++digits;
  return digits;
}();
// The count above rounds down, so a scale of 1500 would also give three digits; rebuilding the
// power catches that.
static_assert(
    [] {
      std::int64_t power = 1;
      for (int i = 0; i < kFractionDigits; ++i) power *= 10;
      return power == Dec::kScale;
    }(),
    "a Dec's scale must be a power of ten");

}  // namespace

std::string DecToStr(Dec value) {
  const std::int64_t t = value.Thousandths();
  // Unsigned magnitude so that the most negative value cannot overflow.
  const std::uint64_t magnitude =
      t < 0 ? 0 - static_cast<std::uint64_t>(t) : static_cast<std::uint64_t>(t);
  const std::uint64_t scale = Dec::kScale;

  std::string text = t < 0 ? "-" : "";
  // Room for any 64-bit value: at most 20 digits, or 19 and a sign.
  std::array<char, 24> digits{};
  auto [end, ec] = std::to_chars(digits.begin(), digits.end(), magnitude / scale);
  assert(ec == std::errc());
  text.append(digits.begin(), end);

  std::uint64_t fraction = magnitude % scale;
  if (fraction == 0) return text;
  int fraction_digits = kFractionDigits;
  // Ends because the fraction is not zero here: 950 becomes 95 with two digits left to write.
  while (fraction % 10 == 0) {
    fraction /= 10;
    --fraction_digits;
  }
  text += ',';
  // Leading fraction zeros stay: 10 thousandths is 0,01.
  std::uint64_t place = 1;
  // Place starts at the first digit to write: for 0,01 the fraction is 1 with two digits, so place
  // is 10 and yields 0, then 1.
  for (int i = 1; i < fraction_digits; ++i) place *= 10;
  for (; place > 0; place /= 10) text += static_cast<char>('0' + fraction / place % 10);
  return text;
}

Dec StrToDec(std::string_view text) {
  std::int64_t whole = 0;
  std::size_t i = 0;
  // Stops at the comma or the end; an empty text reads as 0.
  for (; i < text.size() && text[i] != ','; ++i) {
    assert(text[i] >= '0' && text[i] <= '9');
    whole = whole * 10 + (text[i] - '0');
  }
  std::int64_t thousandths = whole * Dec::kScale;
  std::int64_t place = Dec::kScale / 10;
  // Steps over the comma; without one, i is already past the end and the loop does not run.
  for (++i; i < text.size(); ++i) {
    assert(text[i] >= '0' && text[i] <= '9');
    assert(place > 0 && "more fraction digits than a Dec holds");
    // For 5,105 this adds 100, 0 and 5 to 5000.
    thousandths += (text[i] - '0') * place;
    place /= 10;
  }
  return Dec::FromThousandths(thousandths);
}

std::string IntToStr(std::int64_t value) {
  std::array<char, 24> digits{};
  auto [end, ec] = std::to_chars(digits.begin(), digits.end(), value);
  assert(ec == std::errc());
  return std::string(digits.begin(), end);
}

}  // namespace drill
