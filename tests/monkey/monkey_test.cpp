// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A monkey on the real window: a seeded generator clicks, drags, double
// clicks, moves the mouse, ticks the stopwatch and types on the keyboard,
// and after every single event the board must still keep the drill's rules.
//
// The test keeps its own account of what the board should show, built only
// from what it did to the window: which control each press really reached
// (the form's hit test) and whether the release made a click of it. The
// expected answer is worked out here from the operands on the board.
//
//   KRAMELIT_MONKEY_SEED    the generator's seed (default: a fresh one,
//                           printed, so any run can be replayed)
//   KRAMELIT_MONKEY_EVENTS  how many events (default 100000, a second or two)

#include "tests/support/decimal_oracle.h"
#include "tests/support/url_catcher.h"
#include "window/Unit1.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kRight = "верно";
const std::string kWrong = "ошибка";

std::string Text(const TLabel* label) { return label->Caption().toStdString(); }

// Empty, "0", "0," and digits, or a non-zero digit and digits with at most
// one comma; never a leading comma, never "00".
std::optional<std::string> AnswerRuleBroken(const std::string& answer) {
  if (answer.empty()) return std::nullopt;
  int commas = 0;
  for (char c : answer) {
    if (c == ',') {
      ++commas;
    } else if (c < '0' || c > '9') {
      return "holds a character that is neither a digit nor a comma";
    }
  }
  if (answer[0] == ',') return "starts with a comma";
  if (commas > 1) return "holds more than one comma";
  if (answer[0] == '0' && answer.size() > 1 && answer[1] != ',')
    return "a leading 0 is followed by a digit";
  return std::nullopt;
}

// Counts what the window really painted, through the backing store.
class PaintCounter : public QObject {
 public:
  long paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

std::uint64_t SeedFromEnvironment() {
  const QByteArray text = qgetenv("KRAMELIT_MONKEY_SEED");
  if (!text.isEmpty()) return std::strtoull(text.constData(), nullptr, 0);
  std::random_device device;
  return (std::uint64_t(device()) << 32) ^ device();
}

long EventsFromEnvironment() {
  const QByteArray text = qgetenv("KRAMELIT_MONKEY_EVENTS");
  return text.isEmpty() ? 100000 : std::strtol(text.constData(), nullptr, 0);
}

// One step of what a pupil's hands do.
struct Event {
  enum Kind { Press, Release, DoubleClick, Move, Leave, Tick, Key, Paint } kind;
  QPoint at{};
  Qt::MouseButton button = Qt::NoButton;
  Qt::Key key = Qt::Key_unknown;
  QString text{};
  std::string Describe() const;
};

std::string Event::Describe() const {
  std::ostringstream out;
  auto where = [&] { out << " at (" << at.x() << ", " << at.y() << ")"; };
  auto which = [&] {
    out << (button == Qt::LeftButton ? " left" : button == Qt::RightButton ? " right" : " middle");
  };
  switch (kind) {
    case Press:
      out << "press";
      which();
      where();
      break;
    case Release:
      out << "release";
      which();
      where();
      break;
    case DoubleClick:
      out << "double-click press";
      where();
      break;
    case Move:
      out << "move";
      where();
      break;
    case Leave: out << "pointer leaves the window"; break;
    case Tick: out << "timer tick"; break;
    case Key:
      out << "key 0x" << std::hex << int(key) << std::dec << " text '" << text.toStdString() << "'";
      break;
    case Paint: out << "repaint"; break;
  }
  return out.str();
}

// What the board must show, kept from the events alone.
struct Expected {
  int mode = 1;
  int tasks = 1;  // the start-up asked for the first example
  int errors = 0;
  std::string answer;
  std::string verdict;
  std::string result;  // the text the check wants, from the operands
  bool running = false;
  int faceSeconds = 0;
  int pagesOpened = 0;
};

struct Figures {
  long events = 0, clicks = 0, keyClicks = 0, buttonClicks = 0, missedClicks = 0, ticks = 0;
  long rightChecks = 0, wrongChecks = 0, closes = 0, repaints = 0, faceWraps = 0;
  std::size_t longestAnswer = 0;
};

class Monkey {
 public:
  Monkey(TForm1& form, std::uint64_t seed) : form_(form), random_(seed) {
    BindControls();
    // The monkey ticks the timer's handler itself, but the real timer may
    // tick too while a repaint lets the event loop run; counting every call
    // of the handler keeps the account right whoever ticks.
    const auto tick = form_.Timer1->OnTimer;
    form_.Timer1->OnTimer = [this, tick](TObject* sender) {
      tick(sender);
      expected_.faceSeconds = (expected_.faceSeconds + 1) % 3600;
      if (expected_.faceSeconds == 0) ++figures_.faceWraps;
    };
    expected_.result = ResultFromOperands();
  }

  // Runs the given number of events; returns the first broken rule, with
  // the index of the event after which it was seen.
  std::optional<std::string> Run(long count) {
    if (auto broken = CheckBoard(form_.L_otv->Caption().toStdString()))
      return "at start: " + *broken;
    for (long i = 0; i < count; ++i) {
      if (queue_.empty()) Plan();
      const Event event = queue_.front();
      queue_.pop_front();
      history_.push_back(event.Describe());
      if (history_.size() > 40) history_.pop_front();
      const std::string answerBefore = Text(form_.L_otv);
      Send(event);
      ++figures_.events;
      if (auto broken = CheckBoard(answerBefore)) {
        std::ostringstream out;
        out << "after event " << i << " (" << event.Describe() << "): " << *broken;
        return out.str();
      }
    }
    return std::nullopt;
  }

  const Figures& figures() const { return figures_; }
  void WatchPages(UrlCatcher* catcher) { pages_ = catcher; }
  std::string History() const {
    std::string all;
    for (const auto& line : history_) all += "  " + line + "\n";
    return all;
  }
  std::string Board() const {
    return "board: '" + Text(form_.L_pr1) + "' '" + Text(form_.L_znak) + "' '" + Text(form_.L_pr2) +
           "' '" + Text(form_.L_ravno) + "' answer '" + Text(form_.L_otv) + "' verdict '" +
           Text(form_.L_ver) + "' tasks " + Text(form_.Lbl_zad) + " errors " + Text(form_.Lbl_osh);
  }

 private:
  enum class Action {
    None,
    Digit,
    Comma,
    Delete,
    Check,
    Stopwatch,
    Page,
    Add,
    Subtract,
    Task,
    Reset,
    Exit
  };

  void BindControls() {
    const std::pair<TImage*, int> digits[] = {
        {form_.Image12, 0}, {form_.Image13, 1}, {form_.Image8, 2}, {form_.Image9, 3},
        {form_.Image10, 4}, {form_.Image11, 5}, {form_.Image4, 6}, {form_.Image5, 7},
        {form_.Image6, 8},  {form_.Image7, 9}};
    for (const auto& [image, digit] : digits) {
      actions_[image] = {Action::Digit, digit};
      digitKey_[digit] = image;
    }
    actions_[form_.Image14] = {Action::Comma, 0};
    actions_[form_.Image15] = {Action::Delete, 0};
    actions_[form_.Image16] = {Action::Check, 0};
    actions_[form_.Image17] = {Action::Stopwatch, 0};
    actions_[form_.Image18] = {Action::Page, 0};
    actions_[form_.SB1] = {Action::Add, 0};
    actions_[form_.SB2] = {Action::Subtract, 0};
    actions_[form_.SB_zad] = {Action::Task, 0};
    actions_[form_.SpeedButton3] = {Action::Reset, 0};
    actions_[form_.SpeedButton1] = {Action::Exit, 0};
    for (TControl* control : form_.Controls()) {
      if (actions_.count(control)) targets_.push_back(control);
    }
    // The dot is aimed at on purpose: it lies over the selected mode button
    // and takes the clicks on its box.
    targets_.push_back(form_.Sh_ind);
  }

  // --- planning: a few events at a time, as a pupil's hands make them ---

  int Below(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random_)); }

  QPoint Inside(QRect box) {
    return {box.left() + Below(std::max(box.width(), 1)),
            box.top() + Below(std::max(box.height(), 1))};
  }
  // Anywhere in the window, now and then a little outside it.
  QPoint Anywhere() { return {Below(form_.width() + 20) - 10, Below(form_.height() + 20) - 10}; }
  QPoint SomeTarget() {
    if (Below(10) < 3) return Anywhere();
    // Keys and buttons by weight: the keypad most, the buttons that throw
    // the answer away least, so answers grow long enough to matter.
    TControl* control = targets_[std::size_t(Below(int(targets_.size())))];
    const auto found = actions_.find(control);
    if (found != actions_.end()) {
      const Action action = found->second.first;
      const bool discards = action == Action::Add || action == Action::Subtract ||
                            action == Action::Task || action == Action::Reset ||
                            action == Action::Exit;
      if (discards && Below(3) != 0) control = digitKey_[Below(10)];
    }
    return Inside(control->BoundsRect());
  }

  void Push(Event::Kind kind, QPoint at = {}, Qt::MouseButton button = Qt::NoButton) {
    // A press reaches the window only inside it; a release or a move may
    // come from outside while a button is held.
    if (kind == Event::Press || kind == Event::DoubleClick)
      at = {std::clamp(at.x(), 0, form_.width() - 1), std::clamp(at.y(), 0, form_.height() - 1)};
    Event e{kind};
    e.at = at;
    e.button = button;
    queue_.push_back(e);
  }
  void PushClick(QPoint at) {
    Push(Event::Press, at, Qt::LeftButton);
    Push(Event::Release, at, Qt::LeftButton);
  }

  void Plan() {
    const int roll = Below(100);
    if (roll < 50) {
      PushClick(SomeTarget());
    } else if (roll < 58) {
      // Pressed on one place, let go on another (or on the same control a
      // little further on), with moves in between.
      const QPoint from = SomeTarget();
      Push(Event::Press, from, Qt::LeftButton);
      for (int moves = Below(4); moves > 0; --moves) Push(Event::Move, Anywhere());
      QPoint to = Below(3) == 0 ? from + QPoint(Below(41) - 20, Below(41) - 20) : SomeTarget();
      if (Below(8) == 0) Push(Event::Tick);
      Push(Event::Release, to, Qt::LeftButton);
    } else if (roll < 61) {
      const QPoint at = SomeTarget();
      PushClick(at);
      Push(Event::DoubleClick, at, Qt::LeftButton);
      Push(Event::Release, at, Qt::LeftButton);
    } else if (roll < 64) {
      const QPoint at = SomeTarget();
      const Qt::MouseButton other = Below(2) ? Qt::RightButton : Qt::MiddleButton;
      Push(Event::Press, at, other);
      Push(Event::Release, Below(2) ? at : SomeTarget(), other);
    } else if (roll < 66) {
      // Two buttons at once: the first press on a control decides which
      // control has the mouse until both are up.
      Push(Event::Press, SomeTarget(), Below(2) ? Qt::LeftButton : Qt::RightButton);
      const Qt::MouseButton first = queue_.back().button;
      const Qt::MouseButton second = first == Qt::LeftButton ? Qt::RightButton : Qt::LeftButton;
      Push(Event::Press, SomeTarget(), second);
      if (Below(2)) {
        Push(Event::Release, SomeTarget(), first);
        Push(Event::Release, SomeTarget(), second);
      } else {
        Push(Event::Release, SomeTarget(), second);
        Push(Event::Release, SomeTarget(), first);
      }
    } else if (roll < 74) {
      Push(Event::Move, Below(2) ? Anywhere() : SomeTarget());
    } else if (roll < 75) {
      Push(Event::Leave);
    } else if (roll < 83) {
      Push(Event::Tick);
    } else if (roll < 84) {
      // A long stretch of the stopwatch running, now and then past 59:59.
      const int ticks = Below(30) == 0 ? 3500 + Below(200) : 1 + Below(120);
      for (int n = ticks; n > 0; --n) Push(Event::Tick);
    } else if (roll < 90) {
      PlanKeyboard();
    } else if (roll < 95) {
      PlanRightAnswer();
    } else if (roll < 99 || Below(10) != 0) {
      Push(Event::Paint);
    } else {
      // A pupil leaning on the keys: an answer far wider than the window,
      // painted, then checked.
      for (int n = 300 + Below(1200); n > 0; --n) {
        PushClick(digitKey_[Below(10)]->BoundsRect().center());
        if (Below(200) == 0) PushClick(form_.Image14->BoundsRect().center());
      }
      Push(Event::Paint);
      PushClick(form_.Image16->BoundsRect().center());
    }
  }

  void PlanKeyboard() {
    struct KeyText {
      Qt::Key key;
      const char16_t* text;
    };
    static const KeyText keys[] = {
        {Qt::Key_0, u"0"},         {Qt::Key_5, u"5"},       {Qt::Key_9, u"9"},
        {Qt::Key_Comma, u","},     {Qt::Key_Period, u"."},  {Qt::Key_Minus, u"-"},
        {Qt::Key_Return, u"\r"},   {Qt::Key_Enter, u"\r"},  {Qt::Key_Backspace, u"\b"},
        {Qt::Key_Delete, u"\x7f"}, {Qt::Key_Space, u" "},   {Qt::Key_Tab, u"\t"},
        {Qt::Key_A, u"a"},         {Qt::Key_Q, u"й"},       {Qt::Key_C, u"\x03"},
        {Qt::Key_F1, u""},         {Qt::Key_Left, u""},     {Qt::Key_Shift, u""},
        {Qt::Key_Alt, u""},        {Qt::Key_unknown, u"ё"}, {Qt::Key_Plus, u"+"}};
    const KeyText& k = keys[Below(int(std::size(keys)))];
    Event e{Event::Key};
    e.key = k.key;
    e.text = QString::fromUtf16(k.text);
    queue_.push_back(e);
  }

  // Clears the answer with the delete key, types what the check wants and
  // checks it: the only way "верно" ever shows.
  void PlanRightAnswer() {
    auto centre = [](TControl* c) { return c->BoundsRect().center(); };
    for (std::size_t n = expected_.answer.size(); n > 0; --n) PushClick(centre(form_.Image15));
    for (char c : expected_.result)
      PushClick(centre(c == ',' ? form_.Image14 : digitKey_[c - '0']));
    if (Below(4) != 0) PushClick(centre(form_.Image16));
  }

  // --- sending, and the account of what each event should do ---

  void SendMouse(QEvent::Type type, QPoint at, Qt::MouseButton button) {
    QMouseEvent event(type, QPointF(at), QPointF(form_.mapToGlobal(at)), button, held_,
                      Qt::NoModifier, QPointingDevice::primaryPointingDevice());
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(&form_, &event);
  }

  void Send(const Event& e) {
    switch (e.kind) {
      case Event::Press:
      case Event::DoubleClick: {
        // The first press that lands on a control gives it the mouse until
        // every button is up; a press on an empty place takes nothing.
        if (!captured_) captured_ = form_.ControlAt(e.at);
        held_ |= e.button;
        if (e.button == Qt::LeftButton && captured_) armed_ = true;
        SendMouse(e.kind == Event::Press ? QEvent::MouseButtonPress : QEvent::MouseButtonDblClick,
                  e.at, e.button);
        break;
      }
      case Event::Release: {
        held_ &= ~e.button;
        TControl* target = captured_;
        if (held_ == Qt::NoButton) captured_ = nullptr;
        // A click is a left press and a left release inside the box of the
        // control that took the press.
        std::optional<Action> clicked;
        if (e.button == Qt::LeftButton && armed_) {
          armed_ = false;
          if (target && target->BoundsRect().contains(e.at)) {
            const auto found = actions_.find(target);
            if (found == actions_.end())
              ++figures_.missedClicks;
            else
              clicked = found->second.first;
          }
        }
        SendMouse(QEvent::MouseButtonRelease, e.at, e.button);
        if (clicked) Account(*clicked, target);
        break;
      }
      case Event::Move: SendMouse(QEvent::MouseMove, e.at, Qt::NoButton); break;
      case Event::Leave: {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&form_, &leave);
        break;
      }
      case Event::Tick:
        // Only a running stopwatch's timer ticks.
        if (form_.Timer1->Enabled()) {
          form_.Timer1->OnTimer(form_.Timer1);
          ++figures_.ticks;
        }
        break;
      case Event::Key: {
        // The keyboard types as the keys do, and Space and Enter press the
        // focused key or button: each is one click of that control.
        TControl* target = nullptr;
        if (e.key == Qt::Key_Space || e.key == Qt::Key_Return || e.key == Qt::Key_Enter)
          target = form_.FocusedControl();
        else if (e.text.size() == 1)
          target = form_.KeyTyping(e.text[0].unicode());
        QKeyEvent press(QEvent::KeyPress, e.key, Qt::NoModifier, e.text);
        QKeyEvent release(QEvent::KeyRelease, e.key, Qt::NoModifier, e.text);
        QSpontaneKeyEvent::setSpontaneous(&press);
        QSpontaneKeyEvent::setSpontaneous(&release);
        qApp->notify(&form_, &press);
        qApp->notify(&form_, &release);
        if (target) {
          const auto found = actions_.find(target);
          if (found != actions_.end()) Account(found->second.first, target);
        }
        break;
      }
      case Event::Paint:
        // Whatever the events asked to repaint is painted now, then a part
        // of the window again, and now and then the whole window at both
        // scales. Ticks of the real timer that come in here are counted
        // like the monkey's own.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        form_.repaint(QRect(Anywhere(), QSize(1 + Below(300), 1 + Below(300))));
        if (++figures_.repaints % 8 == 0) (void)form_.Render(figures_.repaints % 16 ? 1 : 2);
        break;
    }
  }

  void NewExample() {
    ++expected_.tasks;
    expected_.answer.clear();
    expected_.verdict.clear();
    newExample_ = true;
  }

  void Account(Action action, TControl* control) {
    ++figures_.clicks;
    std::string& answer = expected_.answer;
    auto changeAnswer = [&](std::string text) {
      answer = std::move(text);
      expected_.verdict.clear();
    };
    switch (action) {
      case Action::None: break;
      case Action::Digit:
        ++figures_.keyClicks;
        if (answer != "0") changeAnswer(answer + char('0' + actions_.at(control).second));
        break;
      case Action::Comma:
        ++figures_.keyClicks;
        if (!answer.empty() && answer.find(',') == std::string::npos) changeAnswer(answer + ",");
        break;
      case Action::Delete:
        ++figures_.keyClicks;
        if (!answer.empty()) changeAnswer(answer.substr(0, answer.size() - 1));
        break;
      case Action::Check:
        ++figures_.keyClicks;
        if (answer == expected_.result) {
          expected_.verdict = kRight;
          ++figures_.rightChecks;
        } else {
          expected_.verdict = kWrong;
          ++expected_.errors;
          ++figures_.wrongChecks;
        }
        break;
      case Action::Stopwatch:
        ++figures_.keyClicks;
        if (expected_.running) {
          expected_.running = false;
        } else {
          expected_.running = true;
          expected_.faceSeconds = 0;
        }
        break;
      case Action::Page:
        ++figures_.keyClicks;
        ++expected_.pagesOpened;
        break;
      case Action::Add:
        ++figures_.buttonClicks;
        expected_.mode = 1;
        NewExample();
        break;
      case Action::Subtract:
        ++figures_.buttonClicks;
        expected_.mode = 2;
        NewExample();
        break;
      case Action::Task:
        ++figures_.buttonClicks;
        NewExample();
        break;
      case Action::Reset:
        ++figures_.buttonClicks;
        expected_.tasks = 0;
        expected_.errors = 0;
        NewExample();
        break;
      case Action::Exit:
        ++figures_.buttonClicks;
        closed_ = true;
        break;
    }
    figures_.longestAnswer = std::max(figures_.longestAnswer, answer.size());
  }

  // The result the check must want, worked out from the operands on the
  // board; empty if the operands are not well formed.
  std::string ResultFromOperands() const {
    const auto first = decimal_oracle::ParseOperand(Text(form_.L_pr1));
    const auto second = decimal_oracle::ParseOperand(Text(form_.L_pr2));
    if (!first || !second) return {};
    const std::int64_t a = first->thousandths, b = second->thousandths;
    const std::string sign = Text(form_.L_znak);
    if (sign == " + ") return decimal_oracle::WriteThousandths(a + b);
    if (sign == " _ " && a > b) return decimal_oracle::WriteThousandths(a - b);
    return {};
  }

  // --- the rules, after every event ---

  std::optional<std::string> CheckBoard(const std::string& answerBefore) {
    if (closed_) {
      closed_ = false;
      ++figures_.closes;
      if (form_.isVisible()) return std::string("the exit button left the window open");
      // The monkey goes on with the same window, as if the pupil started
      // the program again without losing the board.
      form_.show();
    }
    if (!form_.isVisible()) return std::string("the window closed without the exit button");

    const std::string answer = Text(form_.L_otv);
    if (auto broken = AnswerRuleBroken(answer)) return "the answer '" + answer + "' " + *broken;
    if (answer != expected_.answer)
      return "the answer is '" + answer + "', the keys typed '" + expected_.answer + "'";
    const std::string verdict = Text(form_.L_ver);
    if (answer != answerBefore && !verdict.empty())
      return "the answer changed and the verdict '" + verdict + "' stayed";
    if (verdict != expected_.verdict)
      return "the verdict is '" + verdict + "', expected '" + expected_.verdict + "'";

    auto counter = [](const std::string& name, const std::string& shown, int held,
                      int expected) -> std::optional<std::string> {
      if (shown != std::to_string(expected) || held != expected)
        return name + " shows '" + shown + "' and holds " + std::to_string(held) + ", expected " +
               std::to_string(expected);
      return std::nullopt;
    };
    if (auto broken = counter("the task counter", Text(form_.Lbl_zad), form_.Drill().State().k_zad,
                              expected_.tasks))
      return broken;
    if (auto broken = counter("the error counter", Text(form_.Lbl_osh), form_.Drill().State().k_osh,
                              expected_.errors))
      return broken;

    if (auto broken = CheckExample()) return broken;
    if (auto broken = CheckStopwatch()) return broken;
    if (pages_ && int(pages_->Opened().size()) != expected_.pagesOpened)
      return "the web page was opened " + std::to_string(pages_->Opened().size()) + " times for " +
             std::to_string(expected_.pagesOpened) + " clicks on its key";
    return std::nullopt;
  }

  std::optional<std::string> CheckExample() {
    const std::string first = Text(form_.L_pr1);
    if (first.empty()) return std::string("no example on the board");
    if (newExample_) {
      newExample_ = false;
      expected_.result = ResultFromOperands();
      if (expected_.result.empty()) return "the example " + Board() + " is not well formed";
    }
    const bool adding = expected_.mode == 1;
    if (Text(form_.L_znak) != (adding ? " + " : " _ "))
      return "the sign is '" + Text(form_.L_znak) + "' in " + (adding ? "addition" : "subtraction");
    if (Text(form_.L_tema) != (adding ? "Сложение дробей" : "Вычитание дробей"))
      return "the topic is '" + Text(form_.L_tema) + "'";
    if (form_.Sh_ind->Top() != (adding ? 190 : 225))
      return "the mode dot stands at Top " + std::to_string(form_.Sh_ind->Top());
    if (Text(form_.L_ravno) != " = ") return "the equals sign is '" + Text(form_.L_ravno) + "'";
    if (drill::DecToStr(form_.Drill().State().otv_pr) != expected_.result)
      return "the drill expects '" + drill::DecToStr(form_.Drill().State().otv_pr) + "' for " +
             Board() + ", the operands give '" + expected_.result + "'";
    const TLabel* row[] = {form_.L_pr1, form_.L_znak, form_.L_pr2, form_.L_ravno, form_.L_otv};
    if (row[0]->Left() != 56) return "the example row starts at " + std::to_string(row[0]->Left());
    for (int i = 1; i < 5; ++i)
      if (row[i]->Left() != row[i - 1]->Left() + row[i - 1]->Width())
        return "the example row has a gap or an overlap before label " + std::to_string(i);
    return std::nullopt;
  }

  std::optional<std::string> CheckStopwatch() {
    struct Digit {
      const TLabel* label;
      int limit;
      int value;
    };
    const int s = expected_.faceSeconds;
    const Digit digits[] = {{form_.Ldm, 6, s / 600},
                            {form_.Lm, 10, s / 60 % 10},
                            {form_.Lds, 6, s % 60 / 10},
                            {form_.Ls, 10, s % 10}};
    for (const Digit& d : digits) {
      const std::string shown = Text(d.label);
      if (shown.size() != 1 || shown[0] < '0' || shown[0] >= char('0' + d.limit))
        return "a stopwatch digit shows '" + shown + "'";
      if (shown[0] - '0' != d.value) {
        char face[16];
        std::snprintf(face, sizeof face, "%02d:%02d", s / 60, s % 60);
        return "the stopwatch shows " + Text(form_.Ldm) + Text(form_.Lm) + ":" + Text(form_.Lds) +
               Text(form_.Ls) + " after the ticks that make " + face;
      }
    }
    if (form_.Timer1->Enabled() != expected_.running ||
        (form_.Stopwatch().State().sek_vkl != 0) != expected_.running)
      return std::string("the stopwatch ") + (expected_.running ? "stands" : "runs") +
             " after its key said otherwise";
    return std::nullopt;
  }

  TForm1& form_;
  std::mt19937_64 random_;
  std::map<TControl*, std::pair<Action, int>> actions_;
  std::array<TControl*, 10> digitKey_{};
  std::vector<TControl*> targets_;
  std::deque<Event> queue_;
  std::deque<std::string> history_;
  Expected expected_;
  Figures figures_;
  UrlCatcher* pages_ = nullptr;
  Qt::MouseButtons held_ = Qt::NoButton;
  TControl* captured_ = nullptr;
  bool armed_ = false;
  bool closed_ = false;
  bool newExample_ = false;
};

// The drill's examples follow the monkey's seed, so that a printed seed
// replays the same examples too: the drill's seeding from the clock seeds
// from it instead.
class ReplayableRandom final : public drill::Random {
 public:
  explicit ReplayableRandom(std::uint64_t seed) : seed_(seed) {}
  void Randomize() override { inner_.SeedWith(seed_); }
  int Below(int n) override { return inner_.Below(n); }

 private:
  std::uint64_t seed_;
  drill::ClockRandom inner_;
};

TEST(Monkey, EveryEventKeepsTheBoardsRules) {
  const std::uint64_t seed = SeedFromEnvironment();
  const long events = EventsFromEnvironment();
  ASSERT_GT(events, 0) << "KRAMELIT_MONKEY_EVENTS must be a positive number";
  std::printf("monkey: seed %" PRIu64 ", %ld events\n", seed, events);

  // The web-page key must not start a browser for every lucky click.
  UrlCatcher pages(TForm1::HomePage().scheme());

  auto form = std::make_unique<TForm1>(std::make_unique<ReplayableRandom>(seed));
  form->AfterConstruction();
  PaintCounter painted;
  form->installEventFilter(&painted);
  Monkey monkey(*form, seed);
  monkey.WatchPages(&pages);
  const std::optional<std::string> broken = monkey.Run(events);

  const Figures& f = monkey.figures();
  std::printf(
      "monkey: %ld events: %ld clicks (%ld on keys, %ld on buttons), %ld clicks on places "
      "without a handler, %ld right and %ld wrong checks, %ld ticks, %ld face wraps, %ld closes, "
      "%ld paint events, %ld whole renders, longest answer %zu characters\n",
      f.events, f.clicks, f.keyClicks, f.buttonClicks, f.missedClicks, f.rightChecks, f.wrongChecks,
      f.ticks, f.faceWraps, f.closes, painted.paints, f.repaints / 8, f.longestAnswer);
  for (const QUrl& url : pages.Opened()) EXPECT_EQ(url, TForm1::HomePage());
  if (broken) {
    ADD_FAILURE() << "monkey: " << *broken << "\n"
                  << monkey.Board() << "\n"
                  << "replay with KRAMELIT_MONKEY_SEED=" << seed
                  << " KRAMELIT_MONKEY_EVENTS=" << f.events << "\n"
                  << "the last events:\n"
                  << monkey.History();
  }
}

}  // namespace
