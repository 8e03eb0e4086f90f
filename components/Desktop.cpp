// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What meets the desktop in the same way on every platform.

#include "components/Desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QUrl>

namespace desktop {

QPalette FixedPalette() {
  // The light scheme that the window has always been drawn in: a face of
  // 239 grey with its bevels, black text, a white base.
  struct Role {
    QPalette::ColorRole role;
    QRgb normal;
    QRgb disabled;
  };
  static constexpr Role kRoles[] = {
      {QPalette::WindowText, 0xff000000, 0xffbebebe},
      {QPalette::Button, 0xffefefef, 0xffefefef},
      {QPalette::Light, 0xffffffff, 0xffffffff},
      {QPalette::Midlight, 0xffcacaca, 0xffcacaca},
      {QPalette::Dark, 0xff9f9f9f, 0xffbebebe},
      {QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8},
      {QPalette::Text, 0xff000000, 0xffbebebe},
      {QPalette::BrightText, 0xffffffff, 0xffffffff},
      {QPalette::ButtonText, 0xff000000, 0xffbebebe},
      {QPalette::Base, 0xffffffff, 0xffefefef},
      {QPalette::Window, 0xffefefef, 0xffefefef},
      {QPalette::Shadow, 0xff767676, 0xffb1b1b1},
      {QPalette::Highlight, 0xff308cc6, 0xff919191},
      {QPalette::HighlightedText, 0xffffffff, 0xffffffff},
      {QPalette::Link, 0xff0000ff, 0xff0000ff},
      {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff},
      {QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7},
      {QPalette::NoRole, 0xff000000, 0xff000000},
      {QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc},
      {QPalette::ToolTipText, 0xff000000, 0xff000000},
      {QPalette::PlaceholderText, 0x80000000, 0x80000000},
  };
  QPalette palette;
  for (const Role& r : kRoles) {
    const QColor normal = QColor::fromRgba(r.normal);
    palette.setColor(QPalette::Active, r.role, normal);
    palette.setColor(QPalette::Inactive, r.role, normal);
    palette.setColor(QPalette::Disabled, r.role, QColor::fromRgba(r.disabled));
  }
  return palette;
}

namespace {

void DropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

void OpenUrl(const QUrl& url) {
  // Qt reports a desktop without a browser on stderr while it looks for one;
  // the handler is ours only for the length of the call.
  const QtMessageHandler previous = qInstallMessageHandler(DropMessage);
  (void)QDesktopServices::openUrl(url);
  qInstallMessageHandler(previous);
}

QStyle* FixedStyle() {
  // A second application (the start may make one again) makes it again.
  static QPointer<QStyle> style;
  if (!style && qApp) {
    style = QStyleFactory::create(FixedStyleName());
    if (style) style->setParent(qApp);
  }
  return style;
}

}  // namespace desktop
