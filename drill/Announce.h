// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a screen reader reads and says of the drill, in Russian words, the
// same in the window and in the page: the example, the answer, the verdict,
// the counters and the stopwatch. Built from the drill's and the
// stopwatch's state; the answer and the verdict, which the drill keeps in
// their captions alone, and the words that stand beside the counters are
// handed in. Every text is words without punctuation but for the full stop
// between two sentences, so that a screen reader at its default punctuation
// level reads no "двоеточие" and no comma inside a number. Knows nothing
// of screens or speech; UTF-8 in and out.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "drill/Drill.h"
#include "drill/Stopwatch.h"

namespace drill {

// The example as it stands on the board: "тридцать семь целых сорок пять
// сотых плюс двенадцать целых пять десятых равно"; "" while no mode is
// chosen, before the first example.
std::string ExampleWords(const DrillState& drill);

// The topic and the example, as a pupil meets them after choosing a mode:
// "Сложение дробей. тридцать семь целых …"; a full stop is a pause.
std::string TaskWords(const DrillState& drill);

// The longest answer that is read out: none that can be right is longer,
// and saying a longer one would cost each key press more the longer it
// grew. A longer answer may be handed in cut to its first
// kLongestSpokenAnswer + 1 characters; it is read the same.
inline constexpr std::size_t kLongestSpokenAnswer = 16;

// The answer as L_otv shows it: "ответ сорок девять целых девяносто пять
// сотых", "ответ пуст", "ответ длиннее шестнадцати знаков".
std::string AnswerWords(std::string_view answer);

// A counter as it is read: the word beside its box, then the number in it,
// "задания 6".
std::string CounterWords(std::string_view word, std::int32_t count);

// What the check brings, from the verdict L_ver shows: the verdict, and
// after a wrong answer the errors counted beside the board, "ошибка. ошибки
// 3" (errors_word is the word beside the error counter); "" while there is
// no verdict.
std::string VerdictWords(std::string_view verdict, std::string_view errors_word,
                         const DrillState& drill);

// What the task key brings: the new task's number, then its example:
// "задание 2. восемь целых три десятых плюс одна целая семь десятых равно".
std::string NewTaskWords(const DrillState& drill);

// What the reset brings: both counters as they start again, then the new
// example: "задания 1. ошибки 0. восемь целых …" (tasks_word and
// errors_word are the words beside the counters).
std::string ResetWords(const DrillState& drill, std::string_view tasks_word,
                       std::string_view errors_word);

// Everything the board shows, for the key that says it all again and
// changes nothing: the topic, the example, the answer as it stands, the
// last verdict if there is one, and both counters: "Сложение дробей.
// тридцать семь … равно. ответ пуст. ошибка. задания 1. ошибки 2".
std::string EverythingWords(const DrillState& drill, std::string_view answer,
                            std::string_view verdict, std::string_view tasks_word,
                            std::string_view errors_word);

// The stopwatch's time: "одна минута пятнадцать секунд".
std::string StopwatchTimeWords(const StopwatchState& stopwatch);

// The stopwatch's face as it is read: "секундомер ноль минут ноль секунд".
std::string StopwatchWords(const StopwatchState& stopwatch);

// What the stopwatch key brings: "секундомер запущен", "секундомер
// остановлен".
std::string StopwatchSwitchWords(const StopwatchState& stopwatch);

// The stopwatch key's description, its time first, read when the focus
// reaches it: "ноль минут ноль секунд. запустить или остановить
// секундомер" (what_it_does is the key's own description).
std::string StopwatchKeyWords(const StopwatchState& stopwatch, std::string_view what_it_does);

}  // namespace drill
