#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the .deb from a build folder with CPack and runs lintian on it;
# any error or warning fails. Checks that it holds what a desktop looks for
# under the program's id, with the modes and owners a package's files have,
# that it depends on the very Qt it was built with, and that AppStream
# takes the installed tree.
#   usage: tests/package/deb-lintian.sh <build folder> <output folder> <app id> <icon sizes...>
set -uo pipefail
usage="usage: deb-lintian <build folder> <output folder> <app id> <icon sizes...>"
build=${1:?$usage}
out=${2:?$usage}
id=${3:?$usage}
shift 3
[[ $# -gt 0 ]] || { echo "$usage" >&2; exit 2; }
for tool in cpack lintian dpkg-shlibdeps dpkg-deb dpkg-query appstreamcli; do
  command -v "$tool" >/dev/null || { echo "deb-lintian: $tool is missing (scripts/install-deps --test)" >&2; exit 1; }
done
rm -rf "$out"
mkdir -p "$out"
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log"
  exit 1
fi
deb=$(ls "$out"/*.deb 2>/dev/null | head -n 1)
[[ -n $deb ]] || { echo "deb-lintian: cpack made no .deb"; cat "$out/cpack.log"; exit 1; }
echo "== $deb"
dpkg-deb --field "$deb" Package Version Depends Recommends
dpkg-deb --contents "$deb" | awk '{print $NF}'
failures=0
source "$(dirname "$0")/package-files.sh"
mapfile -t expected < <(package_files "$id" "$@")
tree="$out/tree"
dpkg-deb -x "$deb" "$tree"
for path in "${expected[@]}"; do
  [[ -s $tree/$path ]] || { echo "FAIL: the package has no $path"; failures=$((failures + 1)); }
done
# The launcher names its icon by Icon=; the theme must hold that name at
# every size, or the menu shows a blank.
desktop="$tree/usr/share/applications/$id.desktop"
if [[ -s $desktop ]]; then
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [[ $icon == "$id" ]] || { echo "FAIL: the desktop file's Icon= is '$icon', not the app id $id"; failures=$((failures + 1)); }
  [[ -n $icon && -s $tree/usr/share/icons/hicolor/scalable/apps/$icon.svg ]] ||
    { echo "FAIL: no scalable icon named '$icon'"; failures=$((failures + 1)); }
  for size in "$@"; do
    [[ -n $icon && -s $tree/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png ]] ||
      { echo "FAIL: no ${size}x${size} icon named '$icon'"; failures=$((failures + 1)); }
  done
  # The menus file it under education and mathematics; the validator takes
  # any registered category, so the list itself is compared.
  categories=$(sed -n 's/^Categories=//p' "$desktop")
  [[ $categories == "Education;Math;" ]] ||
    { echo "FAIL: the desktop file's Categories= is '$categories', not 'Education;Math;'"; failures=$((failures + 1)); }
fi
# A software centre finds the program by the file the metainfo says it
# provides: that must be the installed program.
metainfo="$tree/usr/share/metainfo/$id.metainfo.xml"
if [[ -s $metainfo ]]; then
  binaries=$(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo")
  [[ -n $binaries ]] || { echo "FAIL: the metainfo provides no binary"; failures=$((failures + 1)); }
  for binary in $binaries; do
    [[ -x $tree/usr/bin/$binary && -f $tree/usr/bin/$binary ]] ||
      { echo "FAIL: the metainfo's binary '$binary' is not installed in /usr/bin"; failures=$((failures + 1)); }
  done
fi
for size in "$@"; do
  png="$tree/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [[ -s $png ]] || continue
  # A PNG's width and height are the two big-endian words at bytes 16-23.
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
  [[ $dims == "${size}x${size}" ]] || { echo "FAIL: the ${size}x${size} icon is $dims"; failures=$((failures + 1)); }
done
for dep in qt6-wayland libqt6gui6 fonts-liberation2; do
  dpkg-deb --field "$deb" Depends | grep -qw "$dep" || { echo "FAIL: Depends lacks $dep"; failures=$((failures + 1)); }
done
# The Wayland surface comes through Qt's private API, which any release of
# Qt may change: Debian's Qt provides a name at its version for that.
qt=$(qt_base_abi)
[[ -n $qt ]] || { echo "FAIL: no installed Qt provides qt6-base-abi or qt6-base-private-abi"; failures=$((failures + 1)); }
dpkg-deb --field "$deb" Depends | tr ',' '\n' | sed 's/^ *//' | grep -qxF "$qt" ||
  { echo "FAIL: Depends lacks $qt"; failures=$((failures + 1)); }
# Every entry root's, with the mode whoever built it.
while read -r mode owner _ _ _ path; do
  kind=f; [[ $mode == d* ]] && kind=d
  path=${path#./}; path=${path%/}
  [[ -n $path ]] || continue
  want=$(package_mode "$path" $kind)
  [[ $mode == "$want" && $owner == root/root ]] ||
    { echo "FAIL: $path is $mode $owner, not $want root/root"; failures=$((failures + 1)); }
done < <(dpkg-deb --contents "$deb")
dpkg-deb --field "$deb" Recommends | grep -qw xdg-utils || { echo "FAIL: Recommends lacks xdg-utils"; failures=$((failures + 1)); }
echo "== appstreamcli validate-tree"
appstreamcli validate-tree --no-net --pedantic "$tree" || failures=$((failures + 1))
echo "== lintian"
# --fail-on: the exit status counts errors and warnings, not the notes.
lintian --pedantic --display-info --fail-on error,warning "$deb" 2>&1 | grep -v '^running with root privileges'
status=${PIPESTATUS[0]}
if ((status == 0)); then echo "deb-lintian: no error and no warning"; else failures=$((failures + 1)); fi
((failures == 0))
