// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader meets in the window, in order, after each kind of
// change a pupil makes: the keys are pressed through their accessible press
// action, as a screen reader presses them.

#include "tests/support/listened.h"
#include "window/Unit1.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTextInterface>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Plays the draws again and again, so that the examples are known: 37,45 +
// 12,5, then 8,3 + 1,7, then the first again.
class ScriptedRandom final : public drill::Random {
 public:
  // Does nothing, so the clock has no influence on the draws and the script starts at its first
  // number.
  void Randomize() override {}
  // The modulus starts the script over after its eight draws. A draw that does not fit the range
  // asked for is cut to n - 1, which keeps the promise of 0 to n - 1: 45 asked for with n = 10
  // would give 9.
  int Below(int n) override {
    const int draw = kDraws[next_++ % std::size(kDraws)];
    return draw < n ? draw : n - 1;
  }

 private:
  // An example takes four draws, whole part and fraction for each operand, so the order here is
  // the order in which the drill asks. A change in how many draws an example takes would shift all
  // later examples.
  static constexpr int kDraws[] = {37, 45, 12, 5, 8, 3, 1, 7};
  size_t next_ = 0;
};

// Each test gets a form and a script of its own, so the examples begin with 37,45 and 12,5
// whichever tests ran before.
class ReadingOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm1>(std::make_unique<ScriptedRandom>());
    form_->AfterConstruction();
  }

  QAccessibleInterface* Window() { return QAccessible::queryAccessibleInterface(form_.get()); }

  // Collects the names by child index, which is the order the tests take as the reading order. The
  // children are counted anew on each call, because the voice of the announcements may have joined
  // them since.
  std::vector<QString> Names() {
    std::vector<QString> names;
    for (int i = 0; i < Window()->childCount(); ++i)
      names.push_back(Window()->child(i)->text(QAccessible::Name));
    return names;
  }

  // The whole name must match. That keeps the key "секундомер" apart from the stopwatch's reading,
  // whose name starts with the same word and goes on with the time.
  QAccessibleInterface* Find(const QString& name) {
    for (int i = 0; i < Window()->childCount(); ++i)
      if (Window()->child(i)->text(QAccessible::Name) == name) return Window()->child(i);
    return nullptr;
  }

  // A failed ASSERT leaves this helper, not the test that called it, so the steps that follow
  // still run. It also keeps a missing key from being dereferenced.
  void Press(const char* name) {
    QAccessibleInterface* key = Find(QString::fromUtf8(name));
    ASSERT_NE(key, nullptr) << name;
    ASSERT_NE(key->actionInterface(), nullptr) << name;
    key->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  }

  std::unique_ptr<TForm1> form_;
};

// The objects whose names change, in the places they are read at; the keys
// and buttons between them never change.
struct Reading {
  const char* topic;
  const char* example;
  const char* answer;
  const char* verdict;
  // The spoken time at index 17, not the key "секундомер" that follows it.
  const char* stopwatch;
  const char* tasks;
  const char* errors;
};

// Builds the full list of 27 names with the changing ones in their places. The counts fix the
// indexes used in the other tests: 4 readings, then 13 keys, put the stopwatch's time at 17, and
// the counters follow at 20 and 21.
std::vector<QString> Expected(const Reading& r) {
  std::vector<QString> names;
  auto add = [&names](std::initializer_list<const char*> list) {
    for (const char* name : list) names.push_back(QString::fromUtf8(name));
  };
  add({r.topic, r.example, r.answer, r.verdict});
  add({"цифра 5", "цифра 6", "цифра 7", "цифра 8", "цифра 9", "цифра 0", "цифра 1", "цифра 2",
       "цифра 3", "цифра 4", "запятая", "стереть", "проверить"});
  add({r.stopwatch, "секундомер", "интернет", r.tasks, r.errors});
  add({"сброс", "сложение", "вычитание", "задание", "выход"});
  return names;
}

constexpr char kSixteenRead[] =
    "ответ один два три четыре пять шесть семь восемь девять ноль запятая один два три четыре "
    "пять";

TEST_F(ReadingOrderTest, ReadsAsAPupilReadsAfterEveryKindOfChange) {
  struct Step {
    const char* what;
    std::function<void()> act;
    Reading reading;
    // What the window said out loud, or nullptr where it said nothing new.
    const char* announced;
    // The same as a braille display shows it, under the announcement.
    const char* shown;
  };
  auto press = [this](std::vector<const char*> keys) {
    return [this, keys] {
      for (const char* key : keys) Press(key);
    };
  };
  const Step steps[] = {
      {"start-up",
       [] {},
       {"Сложение дробей",
        "тридцать семь целых сорок пять сотых плюс двенадцать целых пять десятых равно",
        "ответ пуст", "", "секундомер ноль минут ноль секунд", "задания 1", "ошибки 0"},
       nullptr,
       nullptr},
      {"typing 49,95",
       press({"цифра 4", "цифра 9", "запятая", "цифра 9", "цифра 5"}),
       {"Сложение дробей",
        "тридцать семь целых сорок пять сотых плюс двенадцать целых пять десятых равно",
        "ответ сорок девять целых девяносто пять сотых", "", "секундомер ноль минут ноль секунд",
        "задания 1", "ошибки 0"},
       "ответ сорок девять целых девяносто пять сотых",
       "ответ 49,95"},
      {"a right answer checked",
       press({"проверить"}),
       {"Сложение дробей",
        "тридцать семь целых сорок пять сотых плюс двенадцать целых пять десятых равно",
        "ответ сорок девять целых девяносто пять сотых", "верно",
        "секундомер ноль минут ноль секунд", "задания 1", "ошибки 0"},
       "верно",
       "верно."},
      {"deleting a character",
       press({"стереть"}),
       {"Сложение дробей",
        "тридцать семь целых сорок пять сотых плюс двенадцать целых пять десятых равно",
        "ответ сорок девять целых девять десятых", "", "секундомер ноль минут ноль секунд",
        "задания 1", "ошибки 0"},
       "ответ сорок девять целых девять десятых",
       "ответ 49,9"},
      {"a wrong answer checked",
       press({"проверить"}),
       {"Сложение дробей",
        "тридцать семь целых сорок пять сотых плюс двенадцать целых пять десятых равно",
        "ответ сорок девять целых девять десятых", "ошибка", "секундомер ноль минут ноль секунд",
        "задания 1", "ошибки 1"},
       "ошибка. ошибки 1",
       "ошибка. ошибки 1."},
      {"the same wrong answer again",
       press({"проверить"}),
       {"Сложение дробей",
        "тридцать семь целых сорок пять сотых плюс двенадцать целых пять десятых равно",
        "ответ сорок девять целых девять десятых", "ошибка", "секундомер ноль минут ноль секунд",
        "задания 1", "ошибки 2"},
       "ошибка. ошибки 2",
       "ошибка. ошибки 2."},
      {"a new task",
       press({"задание"}),
       {"Сложение дробей", "восемь целых три десятых плюс одна целая семь десятых равно",
        "ответ пуст", "", "секундомер ноль минут ноль секунд", "задания 2", "ошибки 2"},
       "задание 2. восемь целых три десятых плюс одна целая семь десятых равно",
       "задание 2. 8,3 + 1,7 ="},
      {"F1, which says it all again",
       [this] { QTest::keyClick(form_.get(), Qt::Key_F1); },
       {"Сложение дробей", "восемь целых три десятых плюс одна целая семь десятых равно",
        "ответ пуст", "", "секундомер ноль минут ноль секунд", "задания 2", "ошибки 2"},
       "Сложение дробей. восемь целых три десятых плюс одна целая семь десятых равно. ответ пуст. "
       "задания 2. ошибки 2",
       "Сложение дробей. 8,3 + 1,7 =. ответ пуст. задания 2. ошибки 2"},
      {"subtraction",
       press({"вычитание"}),
       {"Вычитание дробей",
        "тридцать семь целых сорок пять сотых минус двенадцать целых пять десятых равно",
        "ответ пуст", "", "секундомер ноль минут ноль секунд", "задания 3", "ошибки 2"},
       "Вычитание дробей. тридцать семь целых сорок пять сотых минус двенадцать целых пять десятых "
       "равно",
       "Вычитание дробей. 37,45 - 12,5 ="},
      {"reset",
       press({"сброс"}),
       {"Вычитание дробей", "восемь целых три десятых минус одна целая семь десятых равно",
        "ответ пуст", "", "секундомер ноль минут ноль секунд", "задания 1", "ошибки 0"},
       "задания 1. ошибки 0. восемь целых три десятых минус одна целая семь десятых равно",
       "задания 1. ошибки 0. 8,3 - 1,7 ="},
      {"the stopwatch after 75 seconds",
       [this] {
         Press("секундомер");
         for (int i = 0; i < 75; ++i) form_->Timer1Timer(nullptr);
       },
       {"Вычитание дробей", "восемь целых три десятых минус одна целая семь десятых равно",
        "ответ пуст", "", "секундомер одна минута пятнадцать секунд", "задания 1", "ошибки 0"},
       "секундомер запущен",
       "секундомер запущен."},
      {"the stopwatch stopped, then addition",
       press({"секундомер", "сложение"}),
       {"Сложение дробей",
        "тридцать семь целых сорок пять сотых плюс двенадцать целых пять десятых равно",
        "ответ пуст", "", "секундомер одна минута пятнадцать секунд", "задания 2", "ошибки 0"},
       "Сложение дробей. тридцать семь целых сорок пять сотых плюс двенадцать целых пять десятых "
       "равно",
       "Сложение дробей. 37,45 + 12,5 ="},
      {"sixteen characters typed, the longest read",
       press({"цифра 1", "цифра 2", "цифра 3", "цифра 4", "цифра 5", "цифра 6", "цифра 7",
              "цифра 8", "цифра 9", "цифра 0", "запятая", "цифра 1", "цифра 2", "цифра 3",
              "цифра 4", "цифра 5"}),
       {"Сложение дробей",
        "тридцать семь целых сорок пять сотых плюс двенадцать целых пять десятых равно",
        kSixteenRead, "", "секундомер одна минута пятнадцать секунд", "задания 2", "ошибки 0"},
       kSixteenRead,
       "ответ 1234567890,12345"},
      {"a seventeenth",
       press({"цифра 6"}),
       {"Сложение дробей",
        "тридцать семь целых сорок пять сотых плюс двенадцать целых пять десятых равно",
        "ответ длиннее шестнадцати знаков", "", "секундомер одна минута пятнадцать секунд",
        "задания 2", "ошибки 0"},
       "ответ длиннее шестнадцати знаков",
       "ответ 1234567890,123456"},
  };

  const int objects = int(Expected(steps[0].reading).size());
  QString lastAnnounced;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    std::vector<QString> names = Names();
    // The voice of the announcements comes after everything a pupil sees.
    QString announced, shown;
    if (int(names.size()) == objects + 1) {
      QAccessibleInterface* bar = Window()->child(objects);
      EXPECT_EQ(bar->role(), QAccessible::StatusBar);
      ASSERT_EQ(bar->childCount(), 1);
      QAccessibleInterface* voice = bar->child(0);
      EXPECT_EQ(voice->role(), QAccessible::Notification);
      announced = voice->text(QAccessible::Name);
      // Under it, without a name of its own, the text Orca puts on a
      // braille display: the numbers as the board draws them.
      ASSERT_EQ(voice->childCount(), 1);
      QAccessibleInterface* text = voice->child(0);
      EXPECT_EQ(text->parent(), voice);
      EXPECT_EQ(voice->indexOfChild(text), 0);
      EXPECT_EQ(text->role(), QAccessible::StaticText);
      EXPECT_EQ(text->text(QAccessible::Name), QString());
      ASSERT_NE(text->textInterface(), nullptr);
      shown = text->textInterface()->text(0, text->textInterface()->characterCount());
      names.pop_back();
    }
    EXPECT_EQ(names, Expected(step.reading));
    if (step.announced) {
      EXPECT_EQ(announced, QString::fromUtf8(step.announced));
      EXPECT_EQ(shown, QString::fromUtf8(step.shown));
    } else {
      EXPECT_EQ(announced, lastAnnounced) << "nothing new said";
    }
    lastAnnounced = announced;
  }
}

// The stopwatch changes every second: a screen reader is told of its new
// time only once it has read the last one, so that the ticks of a clock
// nobody looks at cost it nothing.
TEST_F(ReadingOrderTest, TheStopwatchTellsItsTicksOnlyOnceRead) {
  using Events = std::vector<QAccessible::Event>;
  form_->show();
  Listened reader;
  QAccessibleInterface* stopwatch = Window()->child(17);
  ASSERT_NE(stopwatch, nullptr);
  ASSERT_EQ(stopwatch->text(QAccessible::Name), QStringLiteral("секундомер ноль минут ноль секунд"));
  Press("секундомер");
  // Read at the start: its first tick is told, the next two are not.
  form_->Timer1Timer(nullptr);
  EXPECT_EQ(reader.Take(stopwatch), (Events{QAccessible::NameChanged}));
  form_->Timer1Timer(nullptr);
  form_->Timer1Timer(nullptr);
  EXPECT_EQ(reader.Take(stopwatch), Events{}) << "ticks told before the time was read";
  EXPECT_EQ(stopwatch->text(QAccessible::Name), QStringLiteral("секундомер ноль минут три секунды"));
  form_->Timer1Timer(nullptr);
  form_->Timer1Timer(nullptr);
  EXPECT_EQ(reader.Take(stopwatch), (Events{QAccessible::NameChanged}));
  form_->Timer1Timer(nullptr);
  EXPECT_EQ(reader.Take(stopwatch), Events{}) << "told again before it was read again";
}

TEST_F(ReadingOrderTest, ObjectsHaveTheirRolesAndKeysSayWhatTheyDo) {
  ASSERT_EQ(Window()->childCount(), 27);
  for (int i : {0, 1, 2, 3, 17, 20, 21})
    EXPECT_EQ(Window()->child(i)->role(), QAccessible::StaticText) << i;
  for (int i = 4; i < 27; ++i) {
    if (i == 17 || i == 20 || i == 21) continue;
    QAccessibleInterface* key = Window()->child(i);
    // сложение and вычитание: the two choices of the mode.
    const bool mode = i == 23 || i == 24;
    EXPECT_EQ(key->role(), mode ? QAccessible::RadioButton : QAccessible::Button) << i;
    EXPECT_NE(key->actionInterface(), nullptr) << i;
    EXPECT_FALSE(key->text(QAccessible::Description).isEmpty()) << i;
  }
  const std::pair<const char*, const char*> descriptions[] = {
      {"цифра 5", "набрать цифру пять"},
      {"цифра 0", "набрать цифру ноль"},
      {"запятая", "набрать запятую"},
      {"стереть", "стереть последний знак ответа"},
      {"проверить", "проверить ответ"},
      {"секундомер", "ноль минут ноль секунд. запустить или остановить секундомер"},
      {"интернет", "открыть страницу программы через браузер"},
      {"задание", "новое задание"},
      {"выход", "выход из программы"},
  };
  for (const auto& [name, description] : descriptions) {
    QAccessibleInterface* key = Find(QString::fromUtf8(name));
    ASSERT_NE(key, nullptr) << name;
    EXPECT_EQ(key->text(QAccessible::Description), QString::fromUtf8(description)) << name;
  }
  // Each digit key says its own digit, in a word.
  const char* const digitWords[] = {"ноль", "один", "два",    "три",    "четыре",
                                    "пять", "шесть", "семь", "восемь", "девять"};
  for (char digit = '0'; digit <= '9'; ++digit) {
    QAccessibleInterface* key = Find(QStringLiteral("цифра ") + QLatin1Char(digit));
    ASSERT_NE(key, nullptr) << digit;
    EXPECT_EQ(key->text(QAccessible::Description),
              QStringLiteral("набрать цифру ") + QString::fromUtf8(digitWords[digit - '0']));
  }
  // The selected mode is the checked one.
  auto checked = [this](const char* name) {
    return Find(QString::fromUtf8(name))->state().checked;
  };
  EXPECT_TRUE(checked("сложение"));
  EXPECT_FALSE(checked("вычитание"));
  Press("вычитание");
  EXPECT_FALSE(checked("сложение"));
  EXPECT_TRUE(checked("вычитание"));
  Press("сброс");
  EXPECT_TRUE(checked("вычитание")) << "a reset keeps the mode";
}

// Every name and description is said right by a Russian voice at its
// default settings: a hyphenated word is read with "дефис" in it, and a
// one-letter preposition standing alone is spelt out ("к" as "ка").
TEST_F(ReadingOrderTest, EveryTextIsWordsAVoiceSaysRight) {
  const QRegularExpression hyphen(QStringLiteral("\\S-\\S"));
  const QRegularExpression lonePreposition(QStringLiteral("(^|\\s)[вксуоВКСУО](\\s|$)"));
  for (int i = 0; i < Window()->childCount(); ++i) {
    for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description}) {
      const QString text = Window()->child(i)->text(t);
      EXPECT_FALSE(text.contains(hyphen)) << i << " " << text.toStdString();
      EXPECT_FALSE(text.contains(lonePreposition)) << i << " " << text.toStdString();
    }
  }
}

// childAt takes screen coordinates, so a point in the form is mapped first. The results are
// compared as pointers, so the window must return the same interface object from childAt as from
// child for one object.
TEST_F(ReadingOrderTest, ThePointFindsTheObjectDrawnThere) {
  QAccessibleInterface* window = Window();
  auto at = [this, window](QPoint client) {
    const QPoint screen = form_->mapToGlobal(client);
    return window->childAt(screen.x(), screen.y());
  };
  // The sign is a label of its own on the form but belongs to the example as read, so a point on
  // it finds the whole example.
  EXPECT_EQ(at(form_->L_znak->BoundsRect().center()), window->child(1)) << "the sign";
  // Likewise one digit of the four finds the complete time.
  EXPECT_EQ(at(form_->Lds->BoundsRect().center()), window->child(17)) << "a stopwatch digit";
  EXPECT_EQ(at(QPoint(600, 45)), window->child(20)) << "the word beside the task counter";
  EXPECT_EQ(at(QPoint(314, 644)), window->child(18)) << "the stopwatch key";
  EXPECT_EQ(at(QPoint(100, 235)), nullptr) << "the word \"ответ\" is not read on its own";
}

}  // namespace

namespace {

// A word as a screen reader's review of the screen finds it: Orca takes each
// object's line of text, splits it at spaces, asks for the extents of each
// word (the union of its characters' boxes), and orders the words of a row
// by where they stand.
struct ReviewWord {
  QString text;
  QRect box;
};

std::vector<ReviewWord> ReviewWords(QAccessibleInterface* object) {
  std::vector<ReviewWord> words;
  QAccessibleTextInterface* text = object->textInterface();
  if (!text) return words;
  int start = 0, end = 0;
  const QString line = text->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
  static const QRegularExpression word(QStringLiteral("\\S+"));
  for (auto it = word.globalMatch(line); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    QRect box;
    for (int i = start + int(m.capturedStart()); i < start + int(m.capturedEnd()); ++i)
      box |= text->characterRect(i);
    words.push_back({m.captured(), box});
  }
  return words;
}

}  // namespace

// The row of the example and the answer, read as Orca's review reads it:
// each number is one word standing where it is drawn, so that review and
// braille find "37,45" whole, at the place of its label; the stopwatch's
// face is one piece where its five labels stand.
TEST_F(ReadingOrderTest, TheRowIsReadAsWholeNumbersWhereTheyStand) {
  Press("цифра 4");
  Press("цифра 9");
  Press("запятая");
  Press("цифра 9");
  Press("цифра 5");
  const QPoint origin = form_->mapToGlobal(QPoint(0, 0));
  auto onScreen = [origin](const TControl* c) { return c->BoundsRect().translated(origin); };

  std::vector<ReviewWord> row;
  for (int i : {1, 2})
    for (const ReviewWord& w : ReviewWords(Window()->child(i))) row.push_back(w);
  std::stable_sort(row.begin(), row.end(),
                   [](const ReviewWord& a, const ReviewWord& b) { return a.box.x() < b.box.x(); });
  QStringList read;
  for (const ReviewWord& w : row) read << w.text;
  EXPECT_EQ(read.join(u' '), QStringLiteral("37,45 + 12,5 = 49,95"));

  // Each word in the box of the label that draws it, the words apart.
  const std::pair<QString, const TControl*> drawnBy[] = {
      {QStringLiteral("37,45"), form_->L_pr1}, {QStringLiteral("+"), form_->L_znak},
      {QStringLiteral("12,5"), form_->L_pr2},  {QStringLiteral("="), form_->L_ravno},
      {QStringLiteral("49,95"), form_->L_otv},
  };
  ASSERT_EQ(row.size(), std::size(drawnBy));
  for (size_t i = 0; i < row.size(); ++i) {
    const auto& [text, label] = drawnBy[i];
    EXPECT_EQ(row[i].text, text);
    EXPECT_TRUE(onScreen(label).contains(row[i].box))
        << text.toStdString() << " is read outside its label";
    if (i > 0) {
      EXPECT_LE(row[i - 1].box.right(), row[i].box.left()) << text.toStdString();
    }
  }
  // Its characters stand one after the other across the whole number.
  QAccessibleTextInterface* answer = Window()->child(2)->textInterface();
  ASSERT_NE(answer, nullptr);
  for (int i = 1; i < answer->characterCount(); ++i)
    EXPECT_EQ(answer->characterRect(i - 1).right() + 1, answer->characterRect(i).left()) << i;
  EXPECT_EQ(answer->characterRect(0).left(), onScreen(form_->L_otv).left());

  const std::vector<ReviewWord> clock = ReviewWords(Window()->child(17));
  ASSERT_EQ(clock.size(), 1u);
  EXPECT_EQ(clock[0].text, QStringLiteral("00:00"));
  QRect face;
  for (const TControl* part : {form_->Ldm, form_->Lm, form_->Label2, form_->Lds, form_->Ls})
    face |= onScreen(part);
  EXPECT_TRUE(face.contains(clock[0].box));
  EXPECT_GT(clock[0].box.width(), face.width() / 2) << "the face's digits are not where it shows them";
}
