// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drill/Announce.h"

#include "drill/Decimal.h"
#include "drill/Spoken.h"

namespace drill {

namespace {

// The signs as words: the subtraction sign is a low line drawn level with
// the digits, which a screen reader would call an underscore.
std::string_view SignWord(std::int32_t rezhim) { return rezhim == 1 ? "плюс" : "минус"; }

// Each topic is a view of a constant that lives as long as the program, so no copy is made; before
// a mode is chosen the view is empty.
std::string_view Topic(std::int32_t rezhim) {
  if (rezhim == 1) return kAdditionTopic;
  if (rezhim == 2) return kSubtractionTopic;
  return {};
}

}  // namespace

// A mode, once chosen, always has its example on the board: choosing one
// draws it, and nothing but another example takes it away.
std::string ExampleWords(const DrillState& drill) {
  // Needed because SignWord says "минус" for anything but 1, and both operand texts are empty
  // until the first draw.
  if (drill.rezhim != 1 && drill.rezhim != 2) return {};
  // The texts are read, not the drawn parts: subtraction may swap or alter the texts and leave
  // c_pr1 and d_pr1 as drawn.
  std::string words = SpokenNumber(drill.s_pr1);
  words += ' ';
  words += SignWord(drill.rezhim);
  words += ' ';
  words += SpokenNumber(drill.s_pr2);
  words += " равно";
  return words;
}

std::string TaskWords(const DrillState& drill) {
  std::string words(Topic(drill.rezhim));
  words += ". ";
  words += ExampleWords(drill);
  return words;
}

std::string AnswerWords(std::string_view answer) {
  if (answer.empty()) return "ответ пуст";
  // The size is in bytes, which equal characters for the keypad's digits and comma. The longest
  // right answers, such as 199,099, take seven.
  if (answer.size() > kLongestSpokenAnswer) return "ответ длиннее шестнадцати знаков";
  return "ответ " + SpokenNumber(answer);
}

std::string CounterWords(std::string_view word, std::int32_t count) {
  std::string words(word);
  words += ' ';
  words += IntToStr(count);
  return words;
}

std::string VerdictWords(std::string_view verdict, std::string_view errors_word,
                         const DrillState& drill) {
  std::string words(verdict);
  // Check raises k_osh before it shows the verdict, so the number already counts this mistake.
  if (verdict == kWrong) words += ". " + CounterWords(errors_word, drill.k_osh);
  return words;
}

std::string NewTaskWords(const DrillState& drill) {
  return "задание " + IntToStr(drill.k_zad) + ". " + ExampleWords(drill);
}

std::string ResetWords(const DrillState& drill, std::string_view tasks_word,
                       std::string_view errors_word) {
  // Reset zeroes both counters and then calls NewTask, which raises k_zad, hence tasks 1 beside
  // errors 0.
  return CounterWords(tasks_word, drill.k_zad) + ". " + CounterWords(errors_word, drill.k_osh) +
         ". " + ExampleWords(drill);
}

std::string EverythingWords(const DrillState& drill, std::string_view answer,
                            std::string_view verdict, std::string_view tasks_word,
                            std::string_view errors_word) {
  std::string words = TaskWords(drill);
  words += ". ";
  words += AnswerWords(answer);
  words += ". ";
  // The verdict goes in bare, not through VerdictWords, as the error counter follows below and
  // would be said twice.
  if (!verdict.empty()) {
    words += verdict;
    words += ". ";
  }
  words += CounterWords(tasks_word, drill.k_zad);
  words += ". ";
  words += CounterWords(errors_word, drill.k_osh);
  return words;
}

std::string StopwatchTimeWords(const StopwatchState& stopwatch) {
  // Each pair is a tens digit and a units digit: 0 and 1, then 1 and 5, give 1 minute 15 seconds.
  return SpokenTime(stopwatch.n_dm * 10 + stopwatch.n_m, stopwatch.n_ds * 10 + stopwatch.n_s);
}

std::string StopwatchWords(const StopwatchState& stopwatch) {
  return "секундомер " + StopwatchTimeWords(stopwatch);
}

std::string StopwatchSwitchWords(const StopwatchState& stopwatch) {
  // Tells the state as it stands at the call, so it must be called after the switch.
  return stopwatch.sek_vkl != 0 ? "секундомер запущен" : "секундомер остановлен";
}

std::string StopwatchKeyWords(const StopwatchState& stopwatch, std::string_view what_it_does) {
  // The time is fixed in the text when it is built; a later time needs a new call.
  std::string words = StopwatchTimeWords(stopwatch);
  words += ". ";
  words += what_it_does;
  return words;
}

}  // namespace drill
