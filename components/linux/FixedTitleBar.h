// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The title bar that Qt's Wayland platform draws round the window where the
// compositor draws none (GNOME's mutter): in the look of Qt's own, the
// window's colour round it, its icon, its title and a close box, but with
// no maximise or minimise box, which a window of a fixed size cannot
// honour (maximise would do nothing, minimise would hide the window until
// it is brought back), and no resize handles along the border. What is
// drawn where, and what a click there does, is here; the plugin that hands
// it to Qt (TitleBarPlugin) only passes Qt's events through.

#include <QMargins>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <Qt>

class QIcon;
class QPainter;
class QPalette;

namespace desktop::detail {

// The name the plugin goes by, which QT_WAYLAND_DECORATION chooses.
inline constexpr char kFixedTitleBarKey[] = "kramelit-fixed";

// Whether XDG_CURRENT_DESKTOP (a list with colons, "ubuntu:GNOME") names
// GNOME, whose compositor draws no window's frame on Wayland.
bool NamesGnome(const QString& currentDesktop);

class FixedTitleBar {
 public:
  // Round the window's client area, in the window's logical pixels: the
  // same as Qt's own title bar, so that the window takes the same room.
  static constexpr QMargins kMargins{3, 30, 3, 3};

  enum class Area {
    kContent,  // the window's own; the bar takes no event there
    kBorder,   // the thin border at the sides and the bottom: nothing
    kTitle,    // dragged, moves the window; the right button, the menu
    kClose,    // the close box
  };

  // What the window is to do after a pointer event.
  enum class Action {
    kPassOn,  // the event is the window's own (over its client area)
    kNone,    // the bar took it, nothing follows
    kClose,
    kMove,  // the compositor moves the window while the button is held
    kMenu,  // the compositor's menu for the window
  };

  // `surface`: the whole surface, client area and margins, in logical pixels.
  static QRectF CloseBox(QSize surface);
  static Area At(QSize surface, QPointF point);

  // Paints the bar and the border onto a surface of that size, leaving the
  // client area as it is. `active`: whether the window has the focus.
  static void Paint(QPainter& painter, QSize surface, const QString& title, const QIcon& icon,
                    bool active, const QPalette& palette);

  // A pointer event at `point` with `buttons` held afterwards. A click
  // closes the window only when pressed and released on the close box.
  Action Pointer(QSize surface, QPointF point, Qt::MouseButtons buttons);
  // A touch that starts at `point`.
  static Action TouchDown(QSize surface, QPointF point);

 private:
  Qt::MouseButtons held_ = Qt::NoButton;
  bool closePressed_ = false;
};

}  // namespace desktop::detail
