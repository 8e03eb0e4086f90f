// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where the library meets the desktop it runs on: the window system, the
// session bus, the fonts and the URL handler. Everything that differs from
// one desktop to another is declared here and defined for each platform in
// what the build picks (the folder linux/ for X11 and Wayland,
// DesktopWindows.cpp for Windows); what is the same everywhere is in
// Desktop.cpp. Nothing here knows the program: what it says on the
// terminal, it says under the name the program hands it, and in the
// program's language where the program hands in a translator
// (StartWords.h).

#include <QByteArray>
#include <QMargins>
#include <QPoint>
#include <QPalette>
#include <QSize>
#include <QStringList>

#include "components/StartWords.h"

#include <memory>
#include <string_view>
#include <vector>

class QString;
class QStyle;
class QUrl;
class QWidget;

namespace desktop {

// Looks, before Qt starts, whether Qt will find a display to open the window
// on. Without one Qt aborts with a page about reinstalling; this says it in
// one line instead, in the voice given: it begins with the program's name,
// and its words are the translator's. Returns false after writing that line
// to stderr; true where there is nothing to look for. The voice is kept for
// the lines of the rest of the start (StartUp's), so its name and
// translator must last as long as the program; called first thing in main,
// before any thread.
bool CheckDisplay(const StartVoice& voice);

// What the desktop needs done around the making of the QApplication, and
// kept up while it lives. Made right before the QApplication, told when it
// is there, and let go before it goes; the application object holds it.
class StartUp {
 public:
  StartUp();
  ~StartUp();
  StartUp(const StartUp&) = delete;
  StartUp& operator=(const StartUp&) = delete;

  // What to put on Qt's command line after the program's name, such as the
  // platform to start on. Valid while this lives, as Qt needs them to be.
  const std::vector<QByteArray>& QtArguments() const;
  // Called right after the QApplication is made. False when it came up
  // without the display it was meant for (the server turned Qt's own
  // connection away after CheckDisplay had been let in, as a busy one may):
  // the caller destroys it and makes another. After about a second of that
  // it throws std::runtime_error, whose message says in one line what
  // refused. Where Qt gives up on every platform, the program ends with
  // status 1 and one line, never with Qt's abort.
  [[nodiscard]] bool ApplicationMade();
  // Called once the windows are gone, right before the QApplication goes,
  // with the status the program is about to end with. A platform whose
  // teardown can hang makes sure the process ends all the same.
  void QtEnding(int status);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Gives a top-level window a size that neither the user nor the desktop can
// change: a window manager or compositor that minimises, maximises or fills
// the screen with it anyway is undone at once. Where the window system has
// a frame of its own for such a window (Windows' dialog frame: no sizing
// border, the close box alone), the window gets it. Called again, it takes
// the new size.
void FixWindowSize(QWidget* window, QSize size);
// The window takes any size and frame again and the desktop's states are
// left alone.
void FreeWindowSize(QWidget* window);

// Moves a top-level window so that the outer corner of its frame is at the
// point, as the window system counts the frame. Qt's own move counts it so
// on every desktop but Windows 10 and later.
void MoveFrameTo(QWidget* window, QPoint topLeft);

// The frame around a shown top-level window as the window system has it
// now. The toolkit's own figure is the one it worked out at the window's
// last move or resize, and a window manager may change its frame after
// that without a word to the window (while it undoes a full screen, the
// window back at its size inside the full-screen frame for a moment).
QMargins FrameMargins(const QWidget* window);

// Writes the window's title where the toolkit writes it wrongly or not at
// all (X11's WM_NAME, which Qt writes in the locale's encoding). Called
// whenever the title changes and whenever the window is shown; does nothing
// before the window has its native window.
void SetNativeWindowTitle(QWidget* window, const QString& title);

// The faces that stand for a face the layout names, the one to use first;
// Qt takes the first of them that is installed. The layout's faces are the
// Windows ones. Where they are missing, faces with the same advance widths
// stand in, so that captions keep their widths. A face that is not
// substituted is returned as it is and left to Qt's own matching.
QStringList SubstitutedFaces(const QString& face);

// Hands the address to the desktop's URL handler. Whether a browser opened
// or not, nothing is said: the toolkit's complaint that it found no browser
// is kept off the terminal.
void OpenUrl(const QUrl& url);

// The colours everything here is drawn with: a light grey face, black text,
// whatever the desktop's colour scheme says; every colour of the window is
// fixed by its layout, and the style's parts (the buttons' faces and bevels)
// take theirs from this.
QPalette FixedPalette();

// The style the controls' faces and bevels are drawn in: the one the window
// was drawn in on this system, whatever style the desktop or the user set
// for every Qt program (QT_STYLE_OVERRIDE, -style, the platform theme), whose
// faces and text colours are its own. Made once, kept by the application;
// null where this Qt lacks it, and the application's style draws instead.
QStyle* FixedStyle();
// Its name, as QStyleFactory knows it: one per platform.
QString FixedStyleName();

}  // namespace desktop
