// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/Accessible.h"

#include "window/Unit1.h"

#include "components/Desktop.h"

#include "drill/Announce.h"

#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The texts that a screen reader reads and hears are the drill's
// (drill/Announce); the window hands in what only its labels hold.
QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

std::string ToUtf8(const QString& text) { return text.toStdString(); }

QString ExampleText(const TForm1& f) { return FromUtf8(drill::ExampleWords(f.Drill().State())); }

// Only as much of the answer as is read is handed over, so that a key press
// costs the same however long the answer grows.
QString AnswerText(const TForm1& f) {
  const QString answer = f.L_otv->Caption().left(qsizetype(drill::kLongestSpokenAnswer) + 1);
  return FromUtf8(drill::AnswerWords(ToUtf8(answer)));
}

// "задания 6": the word beside the box, then the number in it.
QString TasksText(const TForm1& f) {
  return FromUtf8(drill::CounterWords(ToUtf8(f.Label1->Caption()), f.Drill().State().k_zad));
}

QString ErrorsText(const TForm1& f) {
  return FromUtf8(drill::CounterWords(ToUtf8(f.Label6->Caption()), f.Drill().State().k_osh));
}

QString StopwatchText(const TForm1& f) {
  return FromUtf8(drill::StopwatchWords(f.Stopwatch().State()));
}

QString TaskText(const TForm1& f) { return FromUtf8(drill::TaskWords(f.Drill().State())); }

QString NewTaskText(const TForm1& f) { return FromUtf8(drill::NewTaskWords(f.Drill().State())); }

QString ResetText(const TForm1& f) {
  return FromUtf8(drill::ResetWords(f.Drill().State(), ToUtf8(f.Label1->Caption()),
                                    ToUtf8(f.Label6->Caption())));
}

QString EverythingText(const TForm1& f) {
  const QString answer = f.L_otv->Caption().left(qsizetype(drill::kLongestSpokenAnswer) + 1);
  return FromUtf8(drill::EverythingWords(f.Drill().State(), ToUtf8(answer),
                                         ToUtf8(f.L_ver->Caption()), ToUtf8(f.Label1->Caption()),
                                         ToUtf8(f.Label6->Caption())));
}

// The example as its four labels draw it: "79,35 + 42,86 =". The minus is
// an underscore that the board sets higher, where a minus stands; a braille
// display shows a minus.
QString ExampleDigits(const TForm1& f) {
  QString shown;
  for (const TControl* part :
       {static_cast<const TControl*>(f.L_pr1), static_cast<const TControl*>(f.L_znak),
        static_cast<const TControl*>(f.L_pr2), static_cast<const TControl*>(f.L_ravno)})
    shown += part == f.L_znak ? part->ShownText().replace(u'_', u'-') : part->ShownText();
  return shown.trimmed();
}

// The news as a braille display shows it: the same words, but the example
// and the answer in the digits the window draws, each number one word, as
// the pupil reads them on the board.
QString ShownNews(const TForm1& f, QString said) {
  said.replace(ExampleText(f), ExampleDigits(f));
  const QString answer = f.L_otv->Caption();
  if (!answer.isEmpty()) said.replace(AnswerText(f), QStringLiteral("ответ ") + answer);
  return said;
}

using desktop::AnnouncementKind;

void Tell(TForm1& f, const QString& text, AnnouncementKind kind) {
  f.Accessibility().Announce(text, kind, ShownNews(f, text));
}

// After the control's own click, whatever its handler, the window says
// what the click brought, as the kind of news it is.
void AnnounceAfterClick(TForm1& f, TControl* control, AnnouncementKind kind,
                        std::function<QString()> what) {
  control->AddAfterClick([&f, kind, what = std::move(what)] {
    const QString text = what();
    if (!text.isEmpty()) Tell(f, text, kind);
  });
}

// Says the topic and the first example once the window is there to be
// read: when it first becomes the active window, which a screen reader
// announces first, or a moment after it is first shown where nothing ever
// activates it (no window manager).
class StartAnnouncer : public QObject {
 public:
  explicit StartAnnouncer(TForm1& form) : QObject(&form), form_(form) {
    form.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (done_) return false;
    if (startTask_.isEmpty() &&
        (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show))
      startTask_ = TaskText(form_);
    if (event->type() == QEvent::WindowActivate) {
      QTimer::singleShot(0, this, [this] {
        if (Untouched()) Announce();
      });
    } else if (event->type() == QEvent::Show && !shown_) {
      shown_ = true;
      QTimer::singleShot(kUnactivated, this, [this] {
        if (!form_.isActiveWindow() && Untouched()) Announce();
      });
    }
    return false;
  }

 private:
  static constexpr int kUnactivated = 1000;  // ms

  // A pupil who has already typed, checked or asked for another example has
  // heard what that brought; the first example said now would be stale.
  bool Untouched() const {
    return form_.L_otv->Caption().isEmpty() && form_.L_ver->Caption().isEmpty() &&
           TaskText(form_) == startTask_;
  }

  void Announce() {
    if (done_) return;
    done_ = true;
    Tell(form_, TaskText(form_), AnnouncementKind::kOutcome);
  }

  TForm1& form_;
  QString startTask_;
  bool shown_ = false;
  bool done_ = false;
};

// One object of the reading order: a control read as itself, or several
// read as one under a name.
struct Object {
  explicit Object(TControl* control) : parts{control} {}
  Object(std::vector<TControl*> parts, std::function<QString()> name,
         NameUpdates updates = NameUpdates::kEveryChange, std::function<QString()> shown = {})
      : parts(std::move(parts)), name(std::move(name)), updates(updates), shown(std::move(shown)) {}

  std::vector<TControl*> parts;
  std::function<QString()> name;  // empty: the one control says its own
  NameUpdates updates = NameUpdates::kEveryChange;
  std::function<QString()> shown;  // empty: what the parts show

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
      {{f.Lbl_zad, f.Label1},
       [&f] { return TasksText(f); },
       NameUpdates::kEveryChange,
       [&f] { return TasksText(f); }},
      {{f.Lbl_osh, f.Label6},
       [&f] { return ErrorsText(f); },
       NameUpdates::kEveryChange,
       [&f] { return ErrorsText(f); }},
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
  // Tab visits the keys and buttons in the same order; the window opens
  // with the focus on the check key, since the digits, the comma and
  // Backspace type from anywhere and the check is what follows them.
  std::vector<TControl*> tabOrder;
  for (Object& object : objects) {
    if (object.name) {
      layout.AddGroup(std::move(object.parts), std::move(object.name), object.updates,
                      std::move(object.shown));
    } else {
      layout.Add(object.parts.front());
      if (object.parts.front()->TabStop()) tabOrder.push_back(object.parts.front());
    }
  }
  f.SetTabOrder(std::move(tabOrder));
  f.SetFocusedControl(f.Image16);

  // What a key brings is said out loud, wherever the focus is: the answer
  // after each key that types or deletes, the verdict after the check, even
  // the same verdict again, the example after each key that draws a new
  // one, and whether the stopwatch now runs. The answer read back gives
  // way to the next key's; the rest is what the pupil must hear.
  const auto typing = {u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u',', u'\b'};
  for (char16_t typed : typing)
    AnnounceAfterClick(f, f.KeyTyping(typed), AnnouncementKind::kEcho,
                       [&f] { return AnswerText(f); });
  // A wrong answer counts an error, as the pupil sees beside the board.
  AnnounceAfterClick(f, f.Image16, AnnouncementKind::kOutcome, [&f] {
    return FromUtf8(drill::VerdictWords(ToUtf8(f.L_ver->Caption()), ToUtf8(f.Label6->Caption()),
                                        f.Drill().State()));
  });
  AnnounceAfterClick(f, f.SB_zad, AnnouncementKind::kOutcome, [&f] { return NewTaskText(f); });
  AnnounceAfterClick(f, f.SpeedButton3, AnnouncementKind::kOutcome, [&f] { return ResetText(f); });
  for (TControl* mode : {static_cast<TControl*>(f.SB1), static_cast<TControl*>(f.SB2)})
    AnnounceAfterClick(f, mode, AnnouncementKind::kOutcome, [&f] { return TaskText(f); });
  AnnounceAfterClick(f, f.Image17, AnnouncementKind::kOutcome,
                     [&f] { return FromUtf8(drill::StopwatchSwitchWords(f.Stopwatch().State())); });
  // Moving to the stopwatch key tells its time, read when the focus
  // arrives, so that its ticks send nothing.
  const std::string what = ToUtf8(f.Image17->AccessibleDescription());
  f.Image17->SetAccessibleDescription(
      [&f, what] { return FromUtf8(drill::StopwatchKeyWords(f.Stopwatch().State(), what)); });

  // The selected mode is the checked one of the two mode buttons.
  const auto showMode = [&f] {
    f.SB1->SetAccessibleChecked(f.Drill().State().rezhim == 1);
    f.SB2->SetAccessibleChecked(f.Drill().State().rezhim == 2);
  };
  for (TControl* control : {static_cast<TControl*>(f.SB1), static_cast<TControl*>(f.SB2),
                            static_cast<TControl*>(f.SpeedButton3)})
    control->AddAfterClick(showMode);

  // A new example is to be answered: the focus goes to the check key once
  // the example is said and the mode shown, so that a reader says the key
  // after the example, and Enter after the answer checks it rather than
  // drawing yet another example. Only the keyboard's focus is drawn: the
  // mouse sees nothing move.
  for (TControl* drawsExample :
       {static_cast<TControl*>(f.SB_zad), static_cast<TControl*>(f.SpeedButton3),
        static_cast<TControl*>(f.SB1), static_cast<TControl*>(f.SB2)})
    drawsExample->AddAfterClick([&f] { f.SetFocusedControl(f.Image16); });

  new StartAnnouncer(f);
}

// Asked for by the pupil, and said at once.
void SayEverything(TForm1& f) { Tell(f, EverythingText(f), AnnouncementKind::kOutcome); }
