// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/StartWords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The locale's messages as the C library picks them, and the language the
// start speaks under each.
TEST(StartWordsLocale, RussianWhereTheMessagesAreRussianInUtf8) {
  const struct {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    bool russian;
  } kCases[] = {
      {nullptr, nullptr, "ru_RU.UTF-8", true},
      {nullptr, nullptr, "ru_RU.utf8", true},
      {nullptr, nullptr, "ru_UA.UTF-8@euro", true},
      {nullptr, nullptr, "ru.UTF-8", true},
      {nullptr, nullptr, "en_GB.UTF-8", false},
      {nullptr, nullptr, "C.UTF-8", false},
      {nullptr, nullptr, nullptr, false},
      // Messages alone Russian, or alone English: they decide.
      {nullptr, "ru_RU.UTF-8", "en_US.UTF-8", true},
      {nullptr, "C", "ru_RU.UTF-8", false},
      // LC_ALL above both; an empty one counts as not set.
      {"C", "ru_RU.UTF-8", "ru_RU.UTF-8", false},
      {"ru_RU.UTF-8", nullptr, "C", true},
      {"", "", "ru_RU.UTF-8", true},
      // Russian in a character set the UTF-8 words would garble.
      {nullptr, nullptr, "ru_RU", false},
      {nullptr, nullptr, "ru_RU.KOI8-R", false},
      {nullptr, nullptr, "ru_RU.CP1251", false},
      // Languages whose code only begins like it.
      {nullptr, nullptr, "rue_UA.UTF-8", false},
      {nullptr, nullptr, "russian", false},
  };
  for (const auto& c : kCases) {
    const auto translate = StartTranslatorFor(c.lcAll, c.lcMessages, c.lang);
    EXPECT_EQ(translate != nullptr, c.russian)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

std::vector<std::string> FieldsOf(std::string_view format) {
  std::vector<std::string> fields;
  for (std::size_t i = 0; i + 1 < format.size(); ++i)
    if (format[i] == '%' && format[i + 1] >= '1' && format[i + 1] <= '9')
      fields.emplace_back(format.substr(i, 2));
  std::sort(fields.begin(), fields.end());
  return fields;
}

// Every line the start can say is Russian, with each field of the English
// once: a field lost leaves out what went wrong, one doubled says it twice.
TEST(StartWordsRussian, EveryLineIsTranslatedWithTheSameFields) {
  for (const std::string_view english : desktop::start_words::kAll) {
    const std::string_view russian = InRussian(english);
    EXPECT_NE(russian, english);
    EXPECT_NE(russian.find("\xD0"), std::string_view::npos) << russian;  // Cyrillic in UTF-8
    EXPECT_EQ(FieldsOf(russian), FieldsOf(english)) << russian;
  }
  EXPECT_EQ(InRussian("not a line of the start"), "not a line of the start");
}

}  // namespace
