// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window is drawn with on Linux: the faces that stand in for the
// Windows ones the layout names, and the style of its controls.

#include "components/Desktop.h"

#include <QHash>
#include <QString>

namespace desktop {

QStringList SubstitutedFaces(const QString& face) {
  // Liberation Sans and Liberation Serif have the advance widths of Arial
  // and Times New Roman; DejaVu stands in where Liberation is missing.
  struct Substitute {
    const char* face;
    const char* fallback;
  };
  static const QHash<QString, Substitute> table = {
      {QStringLiteral("arial unicode ms"), {"Liberation Sans", "DejaVu Sans"}},
      {QStringLiteral("arial"), {"Liberation Sans", "DejaVu Sans"}},
      {QStringLiteral("ms sans serif"), {"Liberation Sans", "DejaVu Sans"}},
      {QStringLiteral("times new roman"), {"Liberation Serif", "DejaVu Serif"}},
  };
  const auto it = table.constFind(face.trimmed().toLower());
  if (it == table.constEnd()) return {face};
  // Asking the font database which is installed instead would cost a
  // fontconfig query per face at start-up.
  return {QString::fromLatin1(it->face), QString::fromLatin1(it->fallback)};
}

// Qt's own, which every Qt on Linux has, whatever the desktop installed.
QString FixedStyleName() { return QStringLiteral("Fusion"); }

}  // namespace desktop
