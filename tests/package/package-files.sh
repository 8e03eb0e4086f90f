# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sourced by the package tests. package_files ID SIZE...: every file that the
# .deb and the RPM install, one a line, without the leading slash.
package_files() {
  local id=$1 size
  shift
  printf '%s\n' usr/bin/kramelit "usr/share/applications/$id.desktop" \
    "usr/share/metainfo/$id.metainfo.xml" \
    usr/share/man/man6/kramelit.6.gz usr/share/man/ru/man6/kramelit.6.gz \
    usr/share/doc/kramelit/copyright usr/share/doc/kramelit/changelog.gz \
    "usr/share/icons/hicolor/scalable/apps/$id.svg"
  for size in "$@"; do echo "usr/share/icons/hicolor/${size}x${size}/apps/$id.png"; done
}
