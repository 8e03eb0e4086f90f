#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Unpacks the Debian source of the installed giflib into a folder, so that
# the fuzz build can compile giflib with the fuzzer's instrumentation: the
# system's library is a black box to the fuzzer, and the LZW decoder inside
# it is where damaged pictures go wrong.
#   usage: tests/fuzz/giflib-source.sh <folder>
# The source comes through scripts/debian-source, from the archives this
# machine installs its packages from. Does nothing when the folder already
# holds the source of the installed version.
set -euo pipefail
dest=${1:?usage: tests/fuzz/giflib-source.sh <folder>}
version=$(dpkg-query -W -f='${Version}' libgif-dev 2>/dev/null) ||
  { echo "giflib-source: libgif-dev is not installed (scripts/install-deps)" >&2; exit 1; }
if [[ -f $dest/dgif_lib.c && "$(cat "$dest/.debian-version" 2>/dev/null)" == "$version" ]]; then
  exit 0
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The installed version's source, with the patches Debian applies to it.
unpacked=$("$(dirname "$0")/../../scripts/debian-source" giflib "$version" "$tmp")
[[ -f $unpacked/dgif_lib.c ]] ||
  { echo "giflib-source: the source package holds no dgif_lib.c" >&2; exit 1; }
rm -rf "$dest"
mkdir -p "$(dirname "$dest")"
mv "$unpacked" "$dest"
echo "$version" >"$dest/.debian-version"
echo "giflib-source: giflib $version in $dest"
