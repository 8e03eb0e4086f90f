// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The fixed window's title bar (FixedTitleBar) as a decoration plugin of
// Qt's Wayland platform, linked into the program: QT_WAYLAND_DECORATION
// names it by kFixedTitleBarKey, and Qt's platform finds it among the
// program's own plugins. It stands on Qt's Wayland client's private API,
// which the build takes from the very version of Qt it links.

#include <QtWaylandClient/private/qwaylanddecorationplugin_p.h>

namespace desktop::detail {

class TitleBarPlugin : public QtWaylandClient::QWaylandDecorationPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QWaylandDecorationFactoryInterface_iid FILE "TitleBarPlugin.json")

 public:
  QtWaylandClient::QWaylandAbstractDecoration* create(const QString& key,
                                                      const QStringList& parameters) override;
};

}  // namespace desktop::detail
