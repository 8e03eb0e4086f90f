#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Unpacks the Debian source of the installed giflib into a folder, so that
# the fuzz build can compile giflib with the fuzzer's instrumentation: the
# system's library is a black box to the fuzzer, and the LZW decoder inside
# it is where damaged pictures go wrong.
#   usage: tests/fuzz/giflib-source.sh <folder>
# The source comes from the archives this machine already installs its
# packages from (the same entries, as source entries, in a private apt
# configuration: the machine's own apt setup is not touched). Does nothing
# when the folder already holds the source of the installed version.
set -euo pipefail
dest=${1:?usage: tests/fuzz/giflib-source.sh <folder>}
version=$(dpkg-query -W -f='${Version}' libgif-dev 2>/dev/null) ||
  { echo "giflib-source: libgif-dev is not installed (scripts/install-deps)" >&2; exit 1; }
if [[ -f $dest/dgif_lib.c && "$(cat "$dest/.debian-version" 2>/dev/null)" == "$version" ]]; then
  exit 0
fi
command -v dpkg-source >/dev/null ||
  { echo "giflib-source: dpkg-source is missing (dpkg-dev, scripts/install-deps --fuzz)" >&2; exit 1; }

apt_dir=$(mktemp -d)
trap 'rm -rf "$apt_dir"' EXIT
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" \
  "$apt_dir/src"
# Every binary entry again as a source entry: one-line lists and deb822 files.
: >"$apt_dir/sources.list"
if [[ -f /etc/apt/sources.list ]]; then
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >>"$apt_dir/sources.list"
fi
for list in /etc/apt/sources.list.d/*.list; do
  [[ -f $list ]] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list" >>"$apt_dir/sources.list"
done
for stanzas in /etc/apt/sources.list.d/*.sources; do
  [[ -f $stanzas ]] || continue
  sed 's/^Types:.*$/Types: deb-src/' "$stanzas" >"$apt_dir/sources.list.d/$(basename "$stanzas")"
done

apt=(apt-get -q -o Dir::Etc::SourceList="$apt_dir/sources.list"
  -o Dir::Etc::SourceParts="$apt_dir/sources.list.d" -o Dir::State::Lists="$apt_dir/lists"
  -o Dir::Cache="$apt_dir/cache" -o APT::Sandbox::User=root)
if ! "${apt[@]}" update >"$apt_dir/update.log" 2>&1; then
  cat "$apt_dir/update.log" >&2
  echo "giflib-source: the package sources are not reachable" >&2
  exit 1
fi
# The installed version's source, with the patches Debian applies to it.
if ! (cd "$apt_dir/src" && "${apt[@]}" source "giflib=$version" >"$apt_dir/source.log" 2>&1); then
  cat "$apt_dir/source.log" >&2
  echo "giflib-source: no source package giflib $version" >&2
  exit 1
fi
unpacked=$(find "$apt_dir/src" -mindepth 1 -maxdepth 1 -type d -name 'giflib-*' | head -n 1)
[[ -n $unpacked && -f $unpacked/dgif_lib.c ]] ||
  { echo "giflib-source: the source package holds no dgif_lib.c" >&2; exit 1; }
rm -rf "$dest"
mkdir -p "$(dirname "$dest")"
mv "$unpacked" "$dest"
echo "$version" >"$dest/.debian-version"
echo "giflib-source: giflib $version in $dest"
