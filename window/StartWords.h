// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The program's words for the lines the start may write on the terminal
// (components/StartWords.h has them in English): Russian under a Russian
// locale, English under any other, as a user's other programs speak.

#include "components/StartWords.h"

#include <string_view>

// The translator for the locale's messages, taken as the C library takes
// them: LC_ALL, else LC_MESSAGES, else LANG, the first one set and not
// empty. Russian where that names the language "ru" in UTF-8
// (ru_RU.UTF-8, ru_UA.utf8); none, so English, under C, POSIX, any other
// language, or a Russian locale in another character set (ru_RU alone is
// ISO 8859-5, ru_RU.KOI8-R), whose terminal would show UTF-8 Russian as
// rubbish. Each argument may be null (not set).
desktop::StartTranslator StartTranslatorFor(const char* lcAll, const char* lcMessages,
                                            const char* lang);

// The start's line in Russian; the English format itself where there is
// no Russian one.
std::string_view InRussian(std::string_view english);
