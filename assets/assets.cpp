/*
 * Builds the Qt resource paths of the window's pictures from a fixed list of names, and works out
 * double-size paths by editing text, without checking that a resource exists.
 */
#include "assets/assets.h"

namespace kramelit {

QStringList pictureResources() {
  static const char* const names[] = {
      "board", "key_0", "key_1", "key_2", "key_3", "key_4", "key_5", "key_6", "key_7", "key_8", "key_9",
      "key_comma", "key_delete", "key_check", "key_stopwatch", "key_internet"};
  QStringList list;
  for (const char* name : names) list << QStringLiteral(":/assets/%1.gif").arg(QLatin1String(name));
  return list;
}

QString doubleSizeResource(const QString& resource) {
  QString twin = resource;
  // A path without this ending comes back unchanged.
  if (twin.endsWith(QLatin1String(".gif"))) twin.insert(twin.size() - 4, QLatin1String("@2x"));
  return twin;
}

}  // namespace kramelit
