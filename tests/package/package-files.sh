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
  # The title bar's plugin, in a build that has it.
  [[ -z ${KRAMELIT_TITLE_BAR_FILE:-} ]] || echo "$KRAMELIT_TITLE_BAR_FILE"
}

# package_mode PATH KIND: the mode that the packages give PATH (without the
# leading slash), a file (f) or a folder (d), as ls writes it. Whoever builds
# them, with whatever umask, the folders are 755, the program 755 and
# everything else 644.
package_mode() {
  if [[ $2 == d ]]; then echo drwxr-xr-x
  elif [[ $1 == usr/bin/kramelit ]]; then echo -rwxr-xr-x
  else echo -rw-r--r--
  fi
}

# qt_base_abi: what Debian's Qt provides for programs that use its private
# API, "qt6-base-abi (= 6.4.2)" on Debian 12, "qt6-base-private-abi (=
# 6.8.2)" on Debian 13; empty without one. qt_base_version: its version.
qt_base_abi() {
  dpkg-query -W -f '${Provides}\n' 2>/dev/null | tr ',' '\n' | sed 's/^ *//' |
    grep -xE 'qt6-base(-private)?-abi \(= [^)]*\)' | sort -u
}
qt_base_version() {
  qt_base_abi | sed 's/.*(= \(.*\))/\1/'
}
