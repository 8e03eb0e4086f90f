// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Renders the window, with draws fixed by a seed, in every state that the
// window's tests drive it through, and writes each as a PNG: once painted
// whole (TForm::Render, at ratios 1, 1.25, 1.5 and 2) and once as the
// screen shows it, the frame that the first paint and every partial repaint
// since have left on Qt's offscreen screen at the process's scale. Two
// builds whose files are byte for byte the same draw the same pixels.
//
//   kramelit-render-states --out DIR [--scale S]
//
// bench/compare-renders.sh runs it for two builds and compares.

#include "support/offscreen/OffscreenWindow.h"
#include "tests/support/places.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>

namespace {

// The same draws on every run and in every build.
class SeededRandom final : public drill::Random {
 public:
  void Randomize() override {}
  int Below(int n) override { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }

 private:
  std::mt19937 engine_{20260101u};
};

// The places a pupil clicks, read from the window's tables.
using namespace kramelit::places;
// A place on no control.
constexpr QPoint kOutside{660, 730};

class Session {
 public:
  Session(const QString& out) : out_(out) {
    form_ = std::make_unique<TForm1>(std::make_unique<SeededRandom>());
    recorder_ = std::make_unique<offscreen::PaintRecorder>(form_.get());
    form_->AfterConstruction();
    offscreen::ShowAndWait(form_.get(), *recorder_);
  }

  void Move(QPoint at) {
    offscreen::MouseMove(form_.get(), at);
    offscreen::FlushRepaint();
  }
  void Press(QPoint at) {
    offscreen::MousePress(form_.get(), at);
    offscreen::FlushRepaint();
  }
  void Release(QPoint at) {
    offscreen::MouseRelease(form_.get(), at);
    offscreen::FlushRepaint();
  }
  void Click(QPoint at) {
    Move(at);
    Press(at);
    Release(at);
  }
  void Type(const std::string& text) {
    for (char c : text) Click(Typing(c));
  }
  std::string Expected() const { return drill::DecToStr(form_->Drill().State().otv_pr); }

  // Writes the state under the next number and the given name.
  void Shoot(const char* name) {
    offscreen::FlushRepaint();
    const QString stem =
        QStringLiteral("%1-%2").arg(++count_, 2, 10, QLatin1Char('0')).arg(QLatin1String(name));
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0})
      Save(form_->Render(ratio), stem + QStringLiteral(".render@%1").arg(ratio));
    // What the repaints so far have left in the window's back buffer, which
    // the offscreen platform's raster buffer is. (Its screen grab clips a
    // scaled window to its unscaled size.)
    const auto* shown = dynamic_cast<const QImage*>(form_->backingStore()->paintDevice());
    if (!shown) {
      std::fprintf(stderr, "the window's back buffer is not an image\n");
      std::exit(1);
    }
    Save(*shown, stem + QStringLiteral(".screen"));
  }

  TForm1& Form() { return *form_; }

 private:
  void Save(const QImage& image, const QString& name) {
    const QString path = QDir(out_).filePath(name + QStringLiteral(".png"));
    if (!image.save(path)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      std::exit(1);
    }
  }

  QString out_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<offscreen::PaintRecorder> recorder_;
  int count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  double scale = 1;
  const char* out = nullptr;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--scale") == 0) scale = std::atof(argv[i + 1]);
    if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
  }
  if (!out || scale <= 0) {
    std::fprintf(stderr, "usage: kramelit-render-states --out DIR [--scale S]\n");
    return 2;
  }
  offscreen::UseOffscreenPlatform(scale);
  QApplication app(argc, argv);
  QDir().mkpath(QString::fromLocal8Bit(out));
  Session s{QString::fromLocal8Bit(out)};

  s.Shoot("start");
  s.Type("1234567890,");
  s.Shoot("every-key");
  s.Click(Delete());
  s.Click(Delete());
  s.Shoot("deleted");
  s.Click(kTask);
  s.Type(s.Expected());
  s.Click(Check());
  s.Shoot("right");
  s.Click(kTask);
  s.Shoot("new-task");
  std::string wrong = s.Expected();
  wrong += wrong.find(',') == std::string::npos ? ",0" : "0";
  s.Type(wrong);
  s.Click(Check());
  s.Shoot("wrong");
  s.Click(Check());
  s.Click(Delete());
  s.Shoot("verdict-cleared");
  s.Click(kTask);
  s.Click(Check());
  s.Shoot("empty-answer-wrong");
  for (int i = 0; i < 11; ++i) s.Click(kTask);
  s.Shoot("two-digit-counters");
  s.Click(kSubtraction);
  s.Shoot("subtraction");
  s.Click({509, 230});
  s.Shoot("click-on-the-dot");
  s.Click(kAddition);
  s.Shoot("addition");
  s.Click(kReset);
  s.Shoot("reset");
  s.Move(kAddition);
  s.Shoot("hover-under-the-dot");
  s.Press(kAddition);
  s.Shoot("press-under-the-dot");
  s.Release(kAddition);
  s.Move(kOutside);
  s.Shoot("released");
  s.Click(Stopwatch());
  for (int i = 0; i < 75; ++i) s.Form().Timer1->OnTimer(s.Form().Timer1);
  s.Shoot("stopwatch-01-15");
  s.Click(Stopwatch());
  s.Shoot("stopwatch-stopped");
  s.Click(Stopwatch());
  s.Shoot("stopwatch-reset");
  s.Click(kTask);
  s.Type(std::string(60, '7'));
  s.Shoot("long-answer");
  return 0;
}
