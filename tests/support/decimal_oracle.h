// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// An arithmetic of the tests' own for the drill's number texts, sharing
// nothing with the drill's: an operand text is split at the comma into two
// whole numbers and scaled to thousandths, and a result is written from its
// whole part and its thousandths and then trimmed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace decimal_oracle {

struct Operand {
  std::int64_t whole = 0;
  std::int64_t digits =
      0;  // the fraction digits as a whole number: 37,05 is not an operand, 37,50 has 50
  int fraction_length = 0;
  std::int64_t thousandths = 0;
};

// One to nine digits without a leading zero (a lone 0 is fine).
inline bool IsPlainNumber(std::string_view s) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return s.size() == 1 || s[0] != '0';
}

inline std::int64_t ReadPlainNumber(std::string_view s) {
  std::int64_t value = 0;
  for (char c : s) value = value * 10 + (c - '0');
  return value;
}

// An operand as the board shows it: a whole part, a comma and one to three
// fraction digits, neither part with a leading zero; nothing else is one.
inline std::optional<Operand> ParseOperand(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::string_view whole = text.substr(0, comma);
  const std::string_view digits = text.substr(comma + 1);
  if (!IsPlainNumber(whole) || !IsPlainNumber(digits) || digits.size() > 3) return std::nullopt;
  Operand op;
  op.whole = ReadPlainNumber(whole);
  op.digits = ReadPlainNumber(digits);
  op.fraction_length = static_cast<int>(digits.size());
  std::int64_t scale = 1;
  for (int i = op.fraction_length; i < 3; ++i) scale *= 10;
  op.thousandths = op.whole * 1000 + op.digits * scale;
  return op;
}

// How the check wants a result written: no leading zeros, no trailing
// fraction zeros, no comma for a whole number. Only for values of at least 0.
inline std::string WriteThousandths(std::int64_t value) {
  std::string text = std::to_string(value / 1000);
  const std::int64_t fraction = value % 1000;
  if (fraction == 0) return text;
  std::string digits = std::to_string(fraction);
  digits.insert(0, 3 - digits.size(), '0');
  while (digits.back() == '0') digits.pop_back();
  return text + "," + digits;
}

}  // namespace decimal_oracle
