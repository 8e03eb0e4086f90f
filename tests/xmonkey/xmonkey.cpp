// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A monkey that goes through the window system: real pointer events (XTest)
// on the running program's window, and the program's state read back from
// the screen only. It never asks the program anything.
//
// It keeps its own copy of the layout (the boxes of the keys and buttons,
// the places of the answer, the verdict, the counters, the topic and the
// stopwatch) on purpose: an independent checker must not learn where things
// are from the code it checks. After every click it waits until the screen
// shows what its own account of the drill says it should, or fails:
//  - the answer's ink in its row must span exactly the width that the
//    answer's text takes in the answer's face (Liberation Sans, 29 px, no
//    kerning), so a missing or extra character fails;
//  - the verdict, the two counters and the topic must look as they looked
//    the last time they held the same value, and differently from any other
//    value, and change exactly when the account says so;
//  - the stopwatch's face must tick while it runs and stand still after it
//    is stopped; the web page must be asked for once per click on its key.
//
//   usage: xmonkey <window id> <file the web-page requests are written to>
//   KRAMELIT_XMONKEY_EVENTS  clicks (default 500)
//   KRAMELIT_XMONKEY_SEED    the generator's seed (default: fresh, printed)

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRect>
#include <QString>

// After Qt: Xlib's macros (Bool, Status, None) would break Qt's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// --- the layout, as the monkey knows it (client coordinates) ---

struct Key {
  const char* name;
  QRect box;
  char action;  // a digit, ',' comma, '<' delete, '=' check, 's' stopwatch, 'w' web page
};
const Key kKeys[] = {
    {"5", {79, 300, 50, 49}, '5'},
    {"6", {149, 300, 50, 49}, '6'},
    {"7", {219, 300, 50, 49}, '7'},
    {"8", {289, 300, 50, 49}, '8'},
    {"9", {359, 300, 50, 49}, '9'},
    {"0", {79, 370, 50, 49}, '0'},
    {"1", {149, 370, 50, 49}, '1'},
    {"2", {219, 370, 50, 49}, '2'},
    {"3", {289, 370, 50, 49}, '3'},
    {"4", {359, 370, 50, 49}, '4'},
    {"comma", {79, 440, 50, 49}, ','},
    {"delete", {149, 440, 120, 49}, '<'},
    {"check", {289, 440, 120, 49}, '='},
    {"stopwatch", {289, 620, 50, 49}, 's'},
    {"web page", {359, 620, 50, 49}, 'w'},
    // The buttons of the right-hand column.
    {"reset", {494, 112, 150, 30}, 'r'},
    {"addition", {494, 180, 150, 30}, '+'},
    {"subtraction", {494, 215, 150, 30}, '-'},
    {"task", {494, 470, 150, 30}, 't'},
};
// Places with no handler: the board's green part, the white panel, the
// word "ответ", the stopwatch face, the window's own background.
const QPoint kInert[] = {{250, 262}, {440, 520}, {100, 238}, {300, 570},
                         {470, 700}, {600, 350}, {560, 620}, {30, 600}};
// The answer label's row up to the reset button, which lies over the end
// of a long answer (its face is drawn from a few pixels left of its box).
const QRect kAnswerRow{0, 116, 490, 33};
const QRect kVerdict{310, 166, 120, 36};
const QRect kTasks{494, 20, 57, 36};
const QRect kErrors{494, 62, 57, 36};
const QRect kTopic{34, 50, 418, 35};
const QRect kFace{90, 538, 145, 73};
QRect Dot(bool adding) { return {504, adding ? 190 : 225, 10, 10}; }

// --- the screen ---

struct Picture {
  QRect box;
  std::vector<std::uint32_t> pixels;
  bool operator==(const Picture& o) const { return box == o.box && pixels == o.pixels; }
  std::uint32_t At(int x, int y) const {
    return pixels[size_t(y - box.top()) * size_t(box.width()) + size_t(x - box.left())];
  }
};

class Desk {
 public:
  Desk(Display* display, Window window) : display_(display), window_(window) {
    Window child;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &originX_,
                          &originY_, &child);
  }

  Picture Grab(QRect box) const {
    XImage* image =
        XGetImage(display_, DefaultRootWindow(display_), originX_ + box.x(), originY_ + box.y(),
                  unsigned(box.width()), unsigned(box.height()), AllPlanes, ZPixmap);
    Picture picture{box, std::vector<std::uint32_t>(size_t(box.width()) * size_t(box.height()))};
    if (!image) return picture;
    picture.pixels.clear();
    picture.pixels.reserve(size_t(box.width()) * size_t(box.height()));
    for (int y = 0; y < box.height(); ++y)
      for (int x = 0; x < box.width(); ++x)
        picture.pixels.push_back(std::uint32_t(XGetPixel(image, x, y)) & 0xffffffu);
    XDestroyImage(image);
    return picture;
  }

  void Move(QPoint at) const {
    XTestFakeMotionEvent(display_, -1, originX_ + at.x(), originY_ + at.y(), CurrentTime);
  }
  void Button(bool down) const { XTestFakeButtonEvent(display_, 1, down, CurrentTime); }
  void Flush() const { XSync(display_, False); }
  void Escape() const {
    const KeyCode code = XKeysymToKeycode(display_, XK_Escape);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
  }

 private:
  Display* display_;
  Window window_;
  int originX_ = 0, originY_ = 0;
};

int Difference(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 24; shift += 8)
    most = std::max(most, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
  return most;
}

// The columns of the answer row where the picture differs from the row as
// it was with no answer: the answer's ink, from its first to its last column.
std::optional<std::pair<int, int>> Ink(const Picture& row, const Picture& empty) {
  int first = -1, last = -1;
  for (int x = row.box.left(); x <= row.box.right(); ++x)
    for (int y = row.box.top(); y <= row.box.bottom(); ++y)
      if (Difference(row.At(x, y), empty.At(x, y)) > 60) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  if (first < 0) return std::nullopt;
  return std::make_pair(first, last);
}

// --- the drill, as the monkey expects it ---

struct Account {
  std::string answer;
  int tasks = 1, errors = 0;
  enum class Verdict { Empty, Wrong, Other } verdict = Verdict::Empty;
  bool adding = true;
  bool running = false;
  int pages = 0;
};

// An answer no example can want: results have at most three decimals and
// are written without a trailing comma or trailing zeros after the comma.
bool CertainlyWrong(const std::string& answer) {
  if (answer.empty() || answer.back() == ',') return true;
  const auto comma = answer.find(',');
  if (comma == std::string::npos) return false;
  return answer.back() == '0' || answer.size() - comma - 1 > 3;
}

class Monkey {
 public:
  Monkey(const Desk& screen, std::uint64_t seed, QString pagesFile)
      : screen_(screen), random_(seed), pagesFile_(std::move(pagesFile)) {
    // Laid out from the advance widths alone, as Windows lays captions out:
    // no kerning pairs (Liberation Sans has one for "11").
    QFont face(QStringLiteral("Liberation Sans"));
    face.setPixelSize(29);
    face.setKerning(false);
    face.setStyleStrategy(QFont::NoFontMerging);
    metrics_.emplace(face);
  }

  // Returns the first rule the screen broke, or nothing.
  std::optional<std::string> Run(long clicks) {
    // The start: an example, no answer, no verdict, one task, no errors,
    // addition, the stopwatch at 00:00.
    newExample_ = true;
    if (auto broken = Settle()) return "at the start: " + *broken;
    verdicts_[Account::Verdict::Empty] = screen_.Grab(kVerdict);
    tasks_[1] = screen_.Grab(kTasks);
    errors_[0] = screen_.Grab(kErrors);
    topics_[true] = screen_.Grab(kTopic);
    zeroFace_ = screen_.Grab(kFace);
    // The first check is of the empty answer, certainly wrong: it shows
    // what "ошибка" looks like before any answer that might be right.
    if (auto broken = Do(kKeys[12], kKeys[12].box.center())) return broken;
    for (long i = 0; i < clicks; ++i)
      if (auto broken = Step()) return broken;
    return Finish();
  }

  long Clicks() const { return clicks_; }
  std::string History() const {
    std::string all;
    for (const std::string& line : history_) all += "  " + line + "\n";
    return all;
  }
  std::string Describe() const {
    return "account: answer '" + account_.answer + "', " + std::to_string(account_.tasks) +
           " tasks, " + std::to_string(account_.errors) + " errors, " +
           (account_.adding ? "addition" : "subtraction") +
           (account_.running ? ", stopwatch running" : "");
  }

 private:
  int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  QPoint Inside(QRect box) {
    return {box.left() + Roll(box.width()), box.top() + Roll(box.height())};
  }

  std::optional<std::string> Step() {
    const int roll = Roll(100);
    if (roll < 70) {
      // The keypad most: the answers grow long enough to matter.
      const Key& key = kKeys[size_t(Roll(roll < 55 ? 11 : 13))];
      return Do(key, Inside(key.box));
    }
    if (roll < 80) {
      const Key& key = kKeys[size_t(13 + Roll(int(std::size(kKeys)) - 13))];
      return Do(key, Inside(key.box));
    }
    if (roll < 88) {
      // A place with no handler, or the mode dot over the selected button.
      Note("click on a place without a handler");
      Click(Roll(4) == 0 ? Inside(Dot(account_.adding))
                         : kInert[size_t(Roll(int(std::size(kInert))))]);
      return Settle();
    }
    // Pressed on one key and let go on another: neither is clicked.
    const Key& from = kKeys[size_t(Roll(15))];
    const Key& to = kKeys[size_t(Roll(15))];
    if (&from == &to) return Settle();
    Note(std::string("press on ") + from.name + ", release on " + to.name);
    screen_.Move(Inside(from.box));
    screen_.Button(true);
    screen_.Move(Inside(to.box));
    screen_.Button(false);
    screen_.Flush();
    ++clicks_;
    return Settle();
  }

  void Note(std::string what) {
    history_.push_back(std::move(what));
    if (history_.size() > 12) history_.pop_front();
  }

  void Click(QPoint at) {
    screen_.Move(at);
    screen_.Button(true);
    screen_.Button(false);
    screen_.Flush();
    ++clicks_;
  }

  std::optional<std::string> Do(const Key& key, QPoint at) {
    Note(std::string("click on ") + key.name + " at (" + std::to_string(at.x()) + ", " +
         std::to_string(at.y()) + ")");
    const bool onDot = Dot(account_.adding).contains(at);
    if (key.action == 's' && !account_.running) faceBefore_ = screen_.Grab(kFace);
    Click(at);
    Account& a = account_;
    const auto changed = [&] { a.verdict = Account::Verdict::Empty; };
    const auto newExample = [&] {
      a.answer.clear();
      a.verdict = Account::Verdict::Empty;
      ++a.tasks;
      newExample_ = true;
    };
    switch (key.action) {
      case ',':
        if (!a.answer.empty() && a.answer.find(',') == std::string::npos) {
          a.answer += ',';
          changed();
        }
        break;
      case '<':
        if (!a.answer.empty()) {
          a.answer.pop_back();
          changed();
        }
        break;
      case '=': checking_ = true; break;
      case 's':
        if (a.running) {
          a.running = false;
          stoppedAt_ = Clock::now();
          stoppedFace_.reset();
        } else {
          a.running = true;
          starting_ = true;
          startedAt_ = Clock::now();
        }
        break;
      case 'w': ++a.pages; break;
      case 'r':
        a.tasks = 0;
        a.errors = 0;
        newExample();
        break;
      case '+':
      case '-':
        if (onDot) break;  // the dot takes the click
        a.adding = key.action == '+';
        newExample();
        break;
      case 't': newExample(); break;
      default:
        if (a.answer != "0") {
          a.answer += key.action;
          changed();
        }
    }
    return Settle();
  }

  // Waits until the screen shows the account (up to five seconds); the
  // program answers each click in its own time.
  std::optional<std::string> Settle() {
    const Clock::time_point until = Clock::now() + std::chrono::seconds(5);
    std::optional<std::string> broken;
    do {
      broken = Compare();
      if (!broken) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (Clock::now() < until);
    return broken;
  }

  // Looks the part up in the pictures seen for its value before: the same
  // value must look the same; a value not seen before must look like no
  // other value seen, and becomes known.
  template <typename Value>
  std::optional<std::string> Known(std::map<Value, Picture>& seen, const Value& value,
                                   const Picture& now, const std::string& what) {
    const auto found = seen.find(value);
    if (found != seen.end()) {
      if (found->second == now) return std::nullopt;
      return what + " does not look as it did the last time it was the same";
    }
    for (const auto& [other, picture] : seen)
      if (picture == now) return what + " looks the same as it did for another value";
    if (commit_) seen.emplace(value, now);
    return std::nullopt;
  }

  std::optional<std::string> Compare() {
    Account& a = account_;
    // The verdict and the error counter: a check of an answer that may be
    // right is whichever of the two the screen shows, and both must agree.
    commit_ = false;
    if (checking_) {
      const Picture verdict = screen_.Grab(kVerdict);
      const Picture errors = screen_.Grab(kErrors);
      const bool wrong =
          CertainlyWrong(a.answer) || (verdicts_.count(Account::Verdict::Wrong) &&
                                       verdicts_[Account::Verdict::Wrong] == verdict);
      const int count = wrong ? a.errors + 1 : a.errors;
      const Account::Verdict shown = wrong ? Account::Verdict::Wrong : Account::Verdict::Other;
      if (auto broken = Known(verdicts_, shown, verdict,
                              wrong ? "the verdict \"ошибка\"" : "the verdict \"верно\""))
        return broken;
      if (verdict == verdicts_[Account::Verdict::Empty])
        return std::string("the check showed no verdict");
      if (auto broken =
              Known(errors_, count, errors, "the error counter at " + std::to_string(count)))
        return broken;
      commit_ = true;
      Known(verdicts_, shown, verdict, "");
      Known(errors_, count, errors, "");
      a.errors = count;
      a.verdict = shown;
      checking_ = false;
      if (!wrong) ++rightChecks_;
    }
    commit_ = false;
    if (auto broken = Known(verdicts_, a.verdict, screen_.Grab(kVerdict), "the verdict"))
      return broken;
    if (auto broken = Known(errors_, a.errors, screen_.Grab(kErrors),
                            "the error counter at " + std::to_string(a.errors)))
      return broken;
    if (auto broken = Known(tasks_, a.tasks, screen_.Grab(kTasks),
                            "the task counter at " + std::to_string(a.tasks)))
      return broken;
    if (auto broken = Known(topics_, a.adding, screen_.Grab(kTopic),
                            a.adding ? "the topic of addition" : "the topic of subtraction"))
      return broken;
    // All shown: what was new is known from now on.
    commit_ = true;
    Known(tasks_, a.tasks, screen_.Grab(kTasks), "");
    Known(topics_, a.adding, screen_.Grab(kTopic), "");
    commit_ = false;

    if (auto broken = CompareAnswer()) return broken;
    return CompareFace();
  }

  std::optional<std::string> CompareAnswer() {
    if (newExample_) {
      // A new example: its row with no answer is what the answer's ink is
      // told apart from. It is taken once the row holds still.
      const Picture first = screen_.Grab(kAnswerRow);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (!(screen_.Grab(kAnswerRow) == first))
        return std::string("the example row is still changing");
      empty_ = first;
      newExample_ = false;
      origin_.reset();
      return std::nullopt;
    }
    const Picture row = screen_.Grab(kAnswerRow);
    const std::optional<std::pair<int, int>> ink = Ink(row, empty_);
    const std::string& answer = account_.answer;
    if (answer.empty()) {
      if (ink)
        return "the answer is empty, but its row shows ink in columns " +
               std::to_string(ink->first) + " to " + std::to_string(ink->second);
      return std::nullopt;
    }
    if (!ink) return "the answer '" + answer + "' is not drawn";
    // Where the answer's text starts, learnt from its first drawing in
    // this example; both ends of every later drawing must follow from it.
    // The glyphs stand at the sums of the advances before them (no
    // kerning), each inked over its own tight box; what lies past the
    // row's end is under the reset button.
    const QString text = QString::fromStdString(answer);
    const int firstInk = metrics_->tightBoundingRect(text.left(1)).left();
    if (!origin_) origin_ = ink->first - firstInk;
    const int edge = kAnswerRow.right();
    const int left = *origin_ + firstInk;
    int right = left, pen = *origin_;
    for (const QChar c : text) {
      const QRect glyph = metrics_->tightBoundingRect(QString(c)).translated(pen, 0);
      if (glyph.left() > edge) break;
      right = std::max(right, std::min(glyph.right(), edge));
      pen += metrics_->horizontalAdvance(c);
    }
    if (std::abs(ink->first - left) > 2 || std::abs(ink->second - right) > 2)
      return "the answer '" + answer + "' is drawn in columns " + std::to_string(ink->first) +
             " to " + std::to_string(ink->second) + "; its text spans " + std::to_string(left) +
             " to " + std::to_string(right);
    return std::nullopt;
  }

  std::optional<std::string> CompareFace() {
    const Picture face = screen_.Grab(kFace);
    const Clock::time_point now = Clock::now();
    if (starting_) {
      // Starting always shows 00:00 first; a monkey kept off the processor
      // for a second may first see 00:01, never the face from before.
      const bool late = now - startedAt_ > std::chrono::milliseconds(900) && !(face == faceBefore_);
      if (!(face == zeroFace_) && !late)
        return std::string("the stopwatch did not start from 00:00");
      starting_ = false;
      lastFace_ = face;
      lastTick_ = now;
      return std::nullopt;
    }
    if (account_.running) {
      if (!(face == lastFace_)) {
        lastFace_ = face;
        lastTick_ = now;
        ++ticksSeen_;
      } else if (now - lastTick_ > std::chrono::milliseconds(4000)) {
        // Four seconds, not one: a loaded machine may hold a tick back.
        return std::string("the stopwatch runs, but its face has not changed for 4 s");
      }
      return std::nullopt;
    }
    // A tick may still land while the stop is on its way (on a loaded
    // machine, a while); three seconds later the face must hold still.
    if (stoppedAt_ && now - *stoppedAt_ > std::chrono::milliseconds(3000)) {
      if (!stoppedFace_) stoppedFace_ = face;
      if (!(face == *stoppedFace_))
        return std::string("the stopwatch was stopped, but its face goes on");
    }
    return std::nullopt;
  }

  std::optional<std::string> Finish() {
    // The web page's requests go through a helper process; give it time.
    int asked = -1;
    for (int i = 0; i < 100; ++i) {
      QFile file(pagesFile_);
      asked = file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
      if (asked == account_.pages) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::printf(
        "xmonkey: %ld clicks; %d tasks at the end, %d errors, %d right checks, %zu "
        "verdict, %zu task-counter and %zu error-counter pictures, %d stopwatch ticks "
        "seen, %d web-page clicks\n",
        clicks_, account_.tasks, account_.errors, rightChecks_, verdicts_.size(), tasks_.size(),
        errors_.size(), ticksSeen_, account_.pages);
    if (asked != account_.pages)
      return "the web page was asked for " + std::to_string(asked) + " times for " +
             std::to_string(account_.pages) + " clicks on its key";
    return std::nullopt;
  }

  const Desk& screen_;
  std::mt19937_64 random_;
  QString pagesFile_;
  std::optional<QFontMetrics> metrics_;
  Account account_;
  std::deque<std::string> history_;
  long clicks_ = 0;
  int rightChecks_ = 0, ticksSeen_ = 0;
  bool checking_ = false, newExample_ = false, starting_ = false, commit_ = false;
  Picture empty_, zeroFace_, lastFace_, faceBefore_;
  std::optional<int> origin_;
  std::map<Account::Verdict, Picture> verdicts_;
  std::map<int, Picture> tasks_, errors_;
  std::map<bool, Picture> topics_;
  Clock::time_point lastTick_, startedAt_;
  std::optional<Clock::time_point> stoppedAt_;
  std::optional<Picture> stoppedFace_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: xmonkey <window id> <web-page request file>\n");
    return 2;
  }
  // Qt only measures text here; the program under test has the display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) qputenv("QT_QPA_FONTDIR", "/usr/share/fonts");
  QGuiApplication app(argc, argv);

  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "xmonkey: cannot open the display\n");
    return 1;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "xmonkey: the X server has no XTest\n");
    return 1;
  }
  const Window window = Window(std::strtoul(argv[1], nullptr, 0));
  const QByteArray seedText = qgetenv("KRAMELIT_XMONKEY_SEED");
  const std::uint64_t seed =
      seedText.isEmpty() ? std::random_device()() : std::strtoull(seedText.constData(), nullptr, 0);
  const QByteArray clicksText = qgetenv("KRAMELIT_XMONKEY_EVENTS");
  const long clicks = clicksText.isEmpty() ? 500 : std::strtol(clicksText.constData(), nullptr, 0);
  std::printf("xmonkey: seed %" PRIu64 ", %ld clicks\n", seed, clicks);
  std::fflush(stdout);

  Desk screen(display, window);
  Monkey monkey(screen, seed, QString::fromLocal8Bit(argv[2]));
  const std::optional<std::string> broken = monkey.Run(clicks);
  if (broken) {
    std::printf(
        "xmonkey: FAIL after %ld clicks: %s\n%s\nthe last events:\n%sreplay with "
        "KRAMELIT_XMONKEY_SEED=%" PRIu64 "\n",
        monkey.Clicks(), broken->c_str(), monkey.Describe().c_str(), monkey.History().c_str(),
        seed);
    XCloseDisplay(display);
    return 1;
  }
  screen.Escape();
  XCloseDisplay(display);
  std::printf("xmonkey: PASS\n");
  return 0;
}
