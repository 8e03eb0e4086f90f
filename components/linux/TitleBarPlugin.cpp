// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/linux/TitleBarPlugin.h"

#include "components/linux/FixedTitleBar.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QWindow>
#include <QtWaylandClient/private/qwaylandabstractdecoration_p.h>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

namespace desktop::detail {
namespace {

using QtWaylandClient::QWaylandAbstractDecoration;
using QtWaylandClient::QWaylandInputDevice;

class FixedDecoration : public QWaylandAbstractDecoration {
 public:
  QMargins margins(MarginsType type) const override {
    // The bar casts no shadow.
    return type == ShadowsOnly ? QMargins() : FixedTitleBar::kMargins;
  }

  bool handleMouse(QWaylandInputDevice* device, const QPointF& local, const QPointF& /*global*/,
                   Qt::MouseButtons buttons, Qt::KeyboardModifiers /*modifiers*/) override {
    const FixedTitleBar::Action action = bar_.Pointer(Surface(), local, buttons);
    // Qt's helpers below tell a press from the buttons held before it, so
    // the new buttons are handed over only after them.
    switch (action) {
      case FixedTitleBar::Action::kPassOn: setMouseButtons(buttons); return false;
      case FixedTitleBar::Action::kMove: startMove(device, buttons); break;
      case FixedTitleBar::Action::kMenu: showWindowMenu(device); break;
      case FixedTitleBar::Action::kClose: QWindowSystemInterface::handleCloseEvent(window()); break;
      case FixedTitleBar::Action::kNone: break;
    }
    setMouseButtons(buttons);
    return true;
  }

  bool handleTouch(QWaylandInputDevice* device, const QPointF& local, const QPointF& /*global*/,
                   QEventPoint::State state, Qt::KeyboardModifiers /*modifiers*/) override {
    if (state != QEventPoint::Pressed) return false;
    switch (FixedTitleBar::TouchDown(Surface(), local)) {
      case FixedTitleBar::Action::kPassOn: return false;
      case FixedTitleBar::Action::kClose: QWindowSystemInterface::handleCloseEvent(window()); break;
      case FixedTitleBar::Action::kMove:
        // A finger is a left button that was up and now is down.
        setMouseButtons(Qt::NoButton);
        startMove(device, Qt::LeftButton);
        setMouseButtons(Qt::NoButton);
        break;
      case FixedTitleBar::Action::kMenu:
      case FixedTitleBar::Action::kNone: break;
    }
    return true;
  }

 protected:
  void paint(QPaintDevice* device) override {
    QPainter painter(device);
    const QPlatformWindow* platformWindow = window()->handle();
    FixedTitleBar::Paint(painter, Surface(), window()->title(), window()->icon(),
                         platformWindow && platformWindow->isActive(), QGuiApplication::palette());
  }

 private:
  // The whole surface: the window's client area and the bar round it.
  QSize Surface() const { return window()->size().grownBy(FixedTitleBar::kMargins); }

  FixedTitleBar bar_;
};

}  // namespace

QWaylandAbstractDecoration* TitleBarPlugin::create(const QString& /*key*/,
                                                   const QStringList& /*parameters*/) {
  return new FixedDecoration;
}

}  // namespace desktop::detail
