// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/StartWords.h"

#include <gtest/gtest.h>

namespace {

using desktop::Filled;

TEST(StartWords, EachFieldGoesWhereItsNumberStandsAndIsNotReadAgain) {
  const struct {
    std::string_view format;
    std::initializer_list<std::string_view> fields;
    std::string_view filled;
  } kCases[] = {
      {"%1 refused %2 times", {"X", "3"}, "X refused 3 times"},
      // A language that puts them the other way round.
      {"%2 раза: %1", {"X", "3"}, "3 раза: X"},
      // A display's name with a "%" of its own, or one that looks like a field.
      {"at %1", {"\":5%2\""}, "at \":5%2\""},
      {"%1%", {"50"}, "50%"},
      // A number with no field given stays, a field with no number is dropped.
      {"%1 of %3", {"a", "b"}, "a of %3"},
      {"none", {"a"}, "none"},
      {"%0 %", {}, "%0 %"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Filled(c.format, c.fields), c.filled) << c.format;
}

}  // namespace
