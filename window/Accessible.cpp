// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/Accessible.h"

#include "window/Unit1.h"

#include <functional>
#include <utility>

namespace {

// The signs as words: the subtraction sign is a low line drawn level with
// the digits, which a screen reader would call an underscore.
QString SignWord(const QString& caption) {
  const QString sign = caption.trimmed();
  if (sign == QLatin1String("+")) return QStringLiteral("плюс");
  if (sign == QLatin1String("_")) return QStringLiteral("минус");
  if (sign == QLatin1String("=")) return QStringLiteral("равно");
  return sign;
}

// "37,45 плюс 12,5 равно"; empty while no example is on the board.
QString ExampleText(const TForm1& f) {
  QStringList words;
  for (const QString& word : {f.L_pr1->Caption(), SignWord(f.L_znak->Caption()),
                              f.L_pr2->Caption(), SignWord(f.L_ravno->Caption())})
    if (!word.isEmpty()) words << word;
  return words.join(QLatin1Char(' '));
}

QString AnswerText(const TForm1& f) {
  const QString answer = f.L_otv->Caption();
  return answer.isEmpty() ? QStringLiteral("ответ пуст") : QStringLiteral("ответ: ") + answer;
}

// "задания: 6": the word beside the box, then the number in it.
QString CounterText(const TLabel* word, const TLabel* count) {
  return word->Caption() + QStringLiteral(": ") + count->Caption();
}

QString StopwatchText(const TForm1& f) {
  return QStringLiteral("секундомер ") + f.Ldm->Caption() + f.Lm->Caption() +
         f.Label2->Caption() + f.Lds->Caption() + f.Ls->Caption();
}

// After the control's own click, the window says what the click brought.
void AnnounceAfterClick(TForm1& f, TControl* control, std::function<QString()> what) {
  control->OnClick = [&f, click = std::move(control->OnClick),
                      what = std::move(what)](TObject* sender) {
    click(sender);
    const QString text = what();
    if (!text.isEmpty()) f.Accessibility().Announce(text);
  };
}

}  // namespace

void ArrangeForScreenReaders(TForm1& f) {
  struct Key {
    TControl* control;
    const char* description;
  };
  // The keypad row by row, left to right, as it is drawn.
  const Key keypad[] = {
      {f.Image11, "добавить цифру 5 к ответу"}, {f.Image4, "добавить цифру 6 к ответу"},
      {f.Image5, "добавить цифру 7 к ответу"},  {f.Image6, "добавить цифру 8 к ответу"},
      {f.Image7, "добавить цифру 9 к ответу"},  {f.Image12, "добавить цифру 0 к ответу"},
      {f.Image13, "добавить цифру 1 к ответу"}, {f.Image8, "добавить цифру 2 к ответу"},
      {f.Image9, "добавить цифру 3 к ответу"},  {f.Image10, "добавить цифру 4 к ответу"},
      {f.Image14, "добавить запятую к ответу"}, {f.Image15, "стереть последний знак ответа"},
      {f.Image16, "проверить ответ"},
  };
  const Key stopwatchKeys[] = {
      {f.Image17, "запустить или остановить секундомер"},
      {f.Image18, "открыть веб-страницу программы в браузере"},
  };
  // The right-hand column below the counters, top to bottom.
  const Key buttons[] = {
      {f.SpeedButton3, "сбросить счётчики заданий и ошибок, новое задание"},
      {f.SB1, "выбрать сложение дробей, новое задание"},
      {f.SB2, "выбрать вычитание дробей, новое задание"},
      {f.SB_zad, "новое задание"},
      {f.SpeedButton1, "выход из программы"},
  };
  AccessibleLayout& layout = f.Accessibility();
  auto add = [&layout](const Key& key) {
    key.control->SetAccessibleDescription(QString::fromUtf8(key.description));
    layout.Add(key.control);
  };

  layout.Add(f.L_tema);
  layout.AddGroup({f.L_pr1, f.L_znak, f.L_pr2, f.L_ravno}, [&f] { return ExampleText(f); });
  layout.AddGroup({f.L_otv}, [&f] { return AnswerText(f); });
  layout.Add(f.L_ver);
  for (const Key& key : keypad) add(key);
  // The clock changes every second; it says so only to a reader that has
  // looked at it since the last time.
  layout.AddGroup({f.Ldm, f.Lm, f.Label2, f.Lds, f.Ls}, [&f] { return StopwatchText(f); },
                  NameUpdates::kAfterRead);
  for (const Key& key : stopwatchKeys) add(key);
  layout.AddGroup({f.Lbl_zad, f.Label1}, [&f] { return CounterText(f.Label1, f.Lbl_zad); });
  layout.AddGroup({f.Lbl_osh, f.Label6}, [&f] { return CounterText(f.Label6, f.Lbl_osh); });
  for (const Key& key : buttons) add(key);
  // Left out: the board picture and the shapes (decoration), and the words
  // "ответ", "секундомер" and "интернет", which the answer and the two keys
  // already say.

  // Nothing in the window takes the focus, so what a key brings is said
  // out loud: the verdict after the check, even the same verdict again, and
  // the example after each key that draws a new one.
  AnnounceAfterClick(f, f.Image16, [&f] { return f.L_ver->Caption(); });
  AnnounceAfterClick(f, f.SB_zad, [&f] { return ExampleText(f); });
  AnnounceAfterClick(f, f.SpeedButton3, [&f] { return ExampleText(f); });
  for (TControl* mode : {static_cast<TControl*>(f.SB1), static_cast<TControl*>(f.SB2)})
    AnnounceAfterClick(f, mode, [&f] { return f.L_tema->Caption() + QStringLiteral(": ") +
                                              ExampleText(f); });
}
