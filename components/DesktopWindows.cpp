// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop on Windows. Qt's Windows platform writes titles in UTF-16,
// keeps a fixed size by the frame it asks for and opens addresses through
// the shell, so little is left to do here.

#include "components/Desktop.h"

#include <QFontDatabase>
#include <QHash>
#include <QWidget>
#include <QWindow>

#include <thread>

namespace desktop {

bool CheckDisplay(const StartVoice& voice) {
  // A Windows session always has its desktop.
  detail::KeepVoice(voice);
  return true;
}

struct StartUp::State {
  std::vector<QByteArray> qtArguments;
  // Qt lists every installed face the first time a font is looked up; done
  // on a thread of its own as soon as Qt is there, that overlaps the start
  // of building the window. Joined when the state goes, before the
  // application does.
  std::jthread fontDatabase;
};

StartUp::StartUp() : state_(std::make_unique<State>()) {}

StartUp::~StartUp() = default;

const std::vector<QByteArray>& StartUp::QtArguments() const { return state_->qtArguments; }

// Windows' platform ends cleanly.
void StartUp::QtEnding(int) {}

bool StartUp::ApplicationMade() {
  // Windows' platform has no display to be turned away from.
  state_->fontDatabase = std::jthread([] { (void)QFontDatabase::families(); });
  return true;
}

void FixWindowSize(QWidget* window, QSize size) {
  // A window whose least and greatest sizes are one gets a frame that cannot
  // be dragged and no maximise box; Windows keeps to it.
  window->setFixedSize(size);
}

void FreeWindowSize(QWidget* window) {
  window->setMinimumSize(0, 0);
  window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

QMargins FrameMargins(const QWidget* window) {
  // Qt asks Windows for the frame whenever the window moves or changes size,
  // and Windows changes a frame only with one of those.
  const QWindow* native = window->windowHandle();
  return native ? native->frameMargins() : QMargins();
}

void SetNativeWindowTitle(QWidget*, const QString&) {
  // Qt sets the title through the UTF-16 call; nothing to add.
}

QStringList SubstitutedFaces(const QString& face) {
  // Every face the layout names comes with Windows, but Arial Unicode MS,
  // which came with Office: Arial, from which it was drawn, has the same
  // advance widths for the digits, the comma and the signs, so the example
  // row keeps its spacing. MS Sans Serif is a bitmap face that Qt does not
  // draw; Microsoft Sans Serif is its outline twin with the same widths.
  static const QHash<QString, QStringList> table = {
      {QStringLiteral("arial unicode ms"),
       {QStringLiteral("Arial Unicode MS"), QStringLiteral("Arial")}},
      {QStringLiteral("ms sans serif"),
       {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("MS Sans Serif")}},
  };
  return table.value(face.trimmed().toLower(), QStringList{face});
}

QString FixedStyleName() { return QStringLiteral("windowsvista"); }

}  // namespace desktop
