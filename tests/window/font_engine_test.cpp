// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every font engine costs fontconfig's matching on the window's thread
// before the first frame; the window makes none that its first frame does
// not draw with. Qt asks fontconfig for each new engine's rendering
// settings, naming the engine's file and pixel size: with FcFontMatch up to
// Qt 6.4, with FcFontRenderPrepare, which skips the matching, in later Qt.
// This program puts its own of both in front of fontconfig's to write down
// which engines were made.

#include "components/Desktop.h"
#include "components/Vcl.h"
#include "window/Unit1.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <QFileInfo>

#include <cmath>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

namespace {

// What tells engines apart here: the face's file and the pixel size.
using Engine = std::tuple<std::string, int>;

std::mutex& EnginesLock() {
  static std::mutex lock;
  return lock;
}
std::set<Engine>& Engines() {
  static std::set<Engine> engines;
  return engines;
}

// Writes down the engine that a pattern asking for rendering settings names.
void Note(FcPattern* pattern) {
  FcChar8* file = nullptr;
  double pixels = 0;
  if (FcPatternGetString(pattern, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetDouble(pattern, FC_PIXEL_SIZE, 0, &pixels) == FcResultMatch) {
    std::lock_guard lock(EnginesLock());
    Engines().emplace(QFileInfo(QString::fromUtf8(reinterpret_cast<const char*>(file)))
                          .completeBaseName()
                          .toStdString(),
                      int(std::lround(pixels)));
  }
}

}  // namespace

extern "C" FcPattern* FcFontMatch(FcConfig* config, FcPattern* pattern, FcResult* result) {
  using Match = FcPattern* (*)(FcConfig*, FcPattern*, FcResult*);
  static const auto real = reinterpret_cast<Match>(dlsym(RTLD_NEXT, "FcFontMatch"));
  Note(pattern);
  return real(config, pattern, result);
}

// fontconfig's own FcFontMatch calls its FcFontRenderPrepare inside the
// library, not through this one, so an engine is not seen twice; and the
// set would keep it once anyway.
extern "C" FcPattern* FcFontRenderPrepare(FcConfig* config, FcPattern* pattern, FcPattern* font) {
  using Prepare = FcPattern* (*)(FcConfig*, FcPattern*, FcPattern*);
  static const auto real = reinterpret_cast<Prepare>(dlsym(RTLD_NEXT, "FcFontRenderPrepare"));
  Note(pattern);
  return real(config, pattern, font);
}

namespace {

// The face file a font of the window is drawn from, by the name the
// substitution gives it: "LiberationSerif-Bold" for 32-pixel bold "Times
// New Roman".
std::string FileOf(TFont& font) {
  const QString family = desktop::SubstitutedFaces(font.Name()).front();
  return (QString(family).remove(QLatin1Char(' ')) +
          (font.Bold() ? QStringLiteral("-Bold") : QStringLiteral("-Regular")))
      .toStdString();
}

TEST(FontEngines, TheWindowMakesOnlyThoseItsFirstFrameDrawsWith) {
  TForm1 form;
  form.AfterConstruction();
  (void)form.Render();

  std::set<Engine> drawn;
  for (TControl* control : form.Controls()) {
    if (auto* label = dynamic_cast<TLabel*>(control))
      drawn.emplace(FileOf(label->Font()), label->Font().Height());
    if (auto* button = dynamic_cast<TSpeedButton*>(control))
      drawn.emplace(FileOf(button->Font()), button->Font().Height());
  }
  std::lock_guard lock(EnginesLock());
  // The window's faces are installed with it, and the engines were seen.
  ASSERT_TRUE(Engines().count({"LiberationSans-Regular", 29})) << "no engine seen";
  for (const auto& [file, pixels] : Engines())
    EXPECT_TRUE(drawn.count({file, pixels}))
        << "an engine for " << file << " at " << pixels << " pixels, which no control draws with";
}

}  // namespace
