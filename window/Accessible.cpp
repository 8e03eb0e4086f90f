// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/Accessible.h"

#include "window/Unit1.h"

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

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
  for (const QString& word : {f.L_pr1->Caption(), SignWord(f.L_znak->Caption()), f.L_pr2->Caption(),
                              SignWord(f.L_ravno->Caption())})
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
  return QStringLiteral("секундомер ") + f.Ldm->Caption() + f.Lm->Caption() + f.Label2->Caption() +
         f.Lds->Caption() + f.Ls->Caption();
}

// After the control's own click, whatever its handler, the window says
// what the click brought.
void AnnounceAfterClick(TForm1& f, TControl* control, std::function<QString()> what) {
  control->AddAfterClick([&f, what = std::move(what)] {
    const QString text = what();
    if (!text.isEmpty()) f.Accessibility().Announce(text);
  });
}

// One object of the reading order: a control read as itself, or several
// read as one under a name.
struct Object {
  explicit Object(TControl* control) : parts{control} {}
  Object(std::vector<TControl*> parts, std::function<QString()> name,
         NameUpdates updates = NameUpdates::kEveryChange)
      : parts(std::move(parts)), name(std::move(name)), updates(updates) {}

  std::vector<TControl*> parts;
  std::function<QString()> name;  // empty: the one control says its own
  NameUpdates updates = NameUpdates::kEveryChange;

  // The top-left corner of the parts' boxes together. Read from their
  // places alone: the labels are not measured before their first example.
  QPoint Corner() const {
    QPoint corner(parts.front()->Left(), parts.front()->Top());
    for (const TControl* part : parts)
      corner = QPoint(std::min(corner.x(), part->Left()), std::min(corner.y(), part->Top()));
    return corner;
  }
};

}  // namespace

void ArrangeForScreenReaders(TForm1& f) {
  std::vector<Object> objects = {
      Object(f.L_tema),
      {{f.L_pr1, f.L_znak, f.L_pr2, f.L_ravno}, [&f] { return ExampleText(f); }},
      {{f.L_otv}, [&f] { return AnswerText(f); }},
      Object(f.L_ver),
      // The clock changes every second; it says so only to a reader that
      // has looked at it since the last time.
      {{f.Ldm, f.Lm, f.Label2, f.Lds, f.Ls},
       [&f] { return StopwatchText(f); },
       NameUpdates::kAfterRead},
      {{f.Lbl_zad, f.Label1}, [&f] { return CounterText(f.Label1, f.Lbl_zad); }},
      {{f.Lbl_osh, f.Label6}, [&f] { return CounterText(f.Label6, f.Lbl_osh); }},
  };
  // Every key and button, read as itself with the name and description it
  // was made with. Left out: the board picture and the shapes, which are
  // decoration, and the words "ответ", "секундомер" and "интернет", which
  // the answer and the two keys already say.
  for (TControl* control : f.Controls())
    if (control->OnClick) objects.emplace_back(control);

  // As a sighted pupil reads: the device first, then the column on its
  // right; each top to bottom, and a row from left to right. The places are
  // the layout's, before the first example moves the row.
  const int rightColumn = f.Image1->BoundsRect().right();
  std::stable_sort(objects.begin(), objects.end(), [rightColumn](const Object& a, const Object& b) {
    const QPoint p = a.Corner(), q = b.Corner();
    return std::tuple(p.x() > rightColumn, p.y(), p.x()) <
           std::tuple(q.x() > rightColumn, q.y(), q.x());
  });
  AccessibleLayout& layout = f.Accessibility();
  for (Object& object : objects) {
    if (object.name)
      layout.AddGroup(std::move(object.parts), std::move(object.name), object.updates);
    else
      layout.Add(object.parts.front());
  }

  // Nothing in the window takes the focus, so what a key brings is said
  // out loud: the verdict after the check, even the same verdict again, and
  // the example after each key that draws a new one.
  AnnounceAfterClick(f, f.Image16, [&f] { return f.L_ver->Caption(); });
  AnnounceAfterClick(f, f.SB_zad, [&f] { return ExampleText(f); });
  AnnounceAfterClick(f, f.SpeedButton3, [&f] { return ExampleText(f); });
  for (TControl* mode : {static_cast<TControl*>(f.SB1), static_cast<TControl*>(f.SB2)})
    AnnounceAfterClick(
        f, mode, [&f] { return f.L_tema->Caption() + QStringLiteral(": ") + ExampleText(f); });
}
