// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop on Windows. Qt's Windows platform writes titles in UTF-16
// and opens addresses through the shell, so little is left to do here
// beyond asking for the fixed window's dialog frame.

#include "components/Desktop.h"

#include <QFontDatabase>
#include <QHash>
#include <QWidget>
#include <QWindow>

#include <thread>

#include <windows.h>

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

namespace {

// Qt gives every top-level window a sizing frame (WS_THICKFRAME), even one
// whose least and greatest sizes are one: its border still shows the sizing
// cursor, and a window manager (Wine's, or a double click on the title under
// some) stretches it. With this hint it makes a dialog frame instead: no
// sizing border, no minimise or maximise box, the close box alone.
void SetFixedFrame(QWidget* window, bool fixed) {
  Qt::WindowFlags flags = window->windowFlags();
  flags.setFlag(Qt::MSWindowsFixedSizeDialogHint, fixed);
  if (fixed) flags &= ~(Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint);
  if (flags != window->windowFlags()) {
    // New flags make a new native window, and hide a shown one.
    const bool shown = window->isVisible();
    window->setWindowFlags(flags);
    if (shown) window->show();
  }
  if (!fixed) return;
  // A widget with a close box always asks for the system menu too, and
  // Windows gives a window with it the frame of an ordinary window and an
  // icon in its title; without it, Qt's Windows platform gives the close box
  // a dialog's own frame (WS_EX_DLGMODALFRAME), which has neither. The
  // native window is made now rather than at the first show, so that it has
  // that frame before it is placed.
  (void)window->winId();
  QWindow* native = window->windowHandle();
  if (native && native->flags().testFlag(Qt::WindowSystemMenuHint))
    native->setFlags(native->flags() & ~Qt::WindowSystemMenuHint);
}

}  // namespace

void FixWindowSize(QWidget* window, QSize size) {
  SetFixedFrame(window, true);
  window->setFixedSize(size);
}

void FreeWindowSize(QWidget* window) {
  SetFixedFrame(window, false);
  window->setMinimumSize(0, 0);
  window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void MoveFrameTo(QWidget* window, QPoint topLeft) {
  window->move(topLeft);
  // On Windows 10 and later Qt leaves out of every frame the invisible
  // border that a sizing frame has at its left, right and bottom there, and
  // places the frame's visible part at the point; Windows' own rectangle,
  // by which a window's place is given, starts that much further left, and
  // a dialog frame may have no such border at all (under Wine the window
  // stood 4 pixels left of its place). It is moved by what Windows says.
  const QWindow* native = window->windowHandle();
  if (!native || !window->testAttribute(Qt::WA_WState_Created)) return;
  const HWND hwnd = reinterpret_cast<HWND>(window->winId());
  RECT box{};
  POINT client{0, 0};
  if (!GetWindowRect(hwnd, &box) || !ClientToScreen(hwnd, &client)) return;
  // Both corners in device pixels; the frame's width between them in the
  // window's logical ones.
  const qreal ratio = native->devicePixelRatio();
  const QPoint full(qRound((client.x - box.left) / ratio), qRound((client.y - box.top) / ratio));
  const QMargins counted = native->frameMargins();
  const QPoint off(full.x() - counted.left(), full.y() - counted.top());
  if (!off.isNull()) window->move(topLeft + off);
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
