#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The same sources, copied into two folders of different names and lengths,
# configured and built there (the program alone) and packed, the first with
# umask 0022 and the second with umask 0002 (the Fedora family's, with the
# sources group-writable as a clone made under it has them): the two .deb
# files must be the same to the byte, and so must the two RPMs. Every file
# in the package is dated by SOURCE_DATE_EPOCH when it is set, and by the
# changelog's date when not.
#   usage: tests/package/reproducible.sh <source folder> <work folder>
# KRAMELIT_JOBS (or the number of processors) is the builds' parallelism.
set -uo pipefail
export TZ=UTC
usage="usage: reproducible <source folder> <work folder>"
source=${1:?$usage}
work=${2:?$usage}
jobs=${KRAMELIT_JOBS:-$(nproc)}
for tool in git cmake ninja cpack rpmbuild dpkg-deb ar tar cmp; do
  command -v "$tool" >/dev/null || { echo "reproducible: $tool is missing (scripts/install-deps --test)" >&2; exit 1; }
done
fail() { echo "reproducible: FAIL: $*"; exit 1; }
rm -rf "$work"
mkdir -p "$work"
unset SOURCE_DATE_EPOCH

# build <folder> <date> <umask>: copies the tree's files there, dated
# <date>, builds and packs, all under <umask>.
build() (
  local dir=$1
  umask "$3"
  mkdir -p "$dir"
  (cd "$source" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -) |
    tar -xf - -C "$dir" || fail "cannot copy the sources to $dir"
  # A clone made under a umask that leaves group write has its files so.
  if (((8#$3 & 8#020) == 0)); then chmod -R g+w "$dir" || fail "cannot chmod $dir"; fi
  # Two clones made at different times: every file dated differently.
  find "$dir" -exec touch -h -d "$2" {} + || fail "cannot date the sources in $dir"
  cmake -S "$dir" -B "$dir/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; fail "configure in $dir"; }
  cmake --build "$dir/build/release" -j "$jobs" >"$dir/build.log" 2>&1 ||
    { tail -n 40 "$dir/build.log"; fail "build in $dir"; }
  for generator in DEB RPM; do
    (cd "$dir/build/release" && cpack -G $generator -B "$dir/$generator" >"$dir/cpack-$generator.log" 2>&1) ||
      { cat "$dir/cpack-$generator.log"; fail "cpack -G $generator in $dir"; }
  done
)
start=$SECONDS
build "$work/one" "2001-02-03 04:05:06" 0022 || exit 1
build "$work/the-second-folder" "2024-05-06 07:08:09" 0002 || exit 1
echo "reproducible: two builds and packages in $((SECONDS - start)) s with $jobs jobs"
first=$(ls "$work"/one/DEB/*.deb)
second=$(ls "$work"/the-second-folder/DEB/*.deb)
sha256sum "$first" "$second"
if ! cmp "$first" "$second"; then
  if command -v diffoscope >/dev/null; then diffoscope "$first" "$second" | head -n 80; fi
  diff <(dpkg-deb --contents "$first") <(dpkg-deb --contents "$second") | head -n 40
  dpkg-deb -R "$first" "$work/first" && dpkg-deb -R "$second" "$work/second" &&
    diff -r "$work/first" "$work/second" | head -n 20
  fail "the two .deb files differ"
fi
echo "reproducible: the two .deb files are the same to the byte"
first_rpm=$(ls "$work"/one/RPM/*.rpm)
second_rpm=$(ls "$work"/the-second-folder/RPM/*.rpm)
sha256sum "$first_rpm" "$second_rpm"
if ! cmp "$first_rpm" "$second_rpm"; then
  if command -v diffoscope >/dev/null; then diffoscope "$first_rpm" "$second_rpm" | head -n 80; fi
  diff <(rpm -qp --dump "$first_rpm") <(rpm -qp --dump "$second_rpm") | head -n 40
  fail "the two RPMs differ"
fi
echo "reproducible: the two RPMs are the same to the byte"

# dates <deb> <epoch>: every member of the archive and every file in it.
dates() {
  local deb=$1 epoch=$2 bad
  local want
  want=$(date -u -d "@$epoch" '+%b %e %H:%M %Y' | tr -s ' ')
  bad=$(TZ=UTC ar tv "$deb" | awk -v want="$want" '($4 " " $5 " " $6 " " $7) != want')
  [[ -z $bad ]] || fail "archive members not dated $want: $bad"
  dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time --numeric-owner >"$work/listing" || fail "cannot list $deb"
  bad=$(awk -v want="$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')" '($4 " " $5) != want' "$work/listing")
  [[ -z $bad ]] || fail "files not dated $(date -u -d "@$epoch"): $bad"
  dpkg-deb --ctrl-tarfile "$deb" | tar -tv --full-time --numeric-owner >"$work/listing" || fail "cannot list $deb"
  bad=$(awk -v want="$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')" '($4 " " $5) != want' "$work/listing")
  [[ -z $bad ]] || fail "control files not dated $(date -u -d "@$epoch"): $bad"
}
# The changelog's newest date, read here by date(1) rather than by the build.
released=$(date -u -d "$(sed -n 's/^ -- .*  \([A-Z][a-z][a-z], .*\)$/\1/p' "$source/packaging/changelog.in" | head -n 1)" +%s) ||
  fail "cannot read the changelog's date"
dates "$first" "$released"
echo "reproducible: without SOURCE_DATE_EPOCH every file is dated $(date -u -d "@$released")"
(cd "$work/the-second-folder/build/release" &&
  SOURCE_DATE_EPOCH=1700000000 cpack -G DEB -B "$work/dated" >"$work/dated.log" 2>&1) ||
  { cat "$work/dated.log"; fail "cpack with SOURCE_DATE_EPOCH"; }
dates "$(ls "$work"/dated/*.deb)" 1700000000
echo "reproducible: with SOURCE_DATE_EPOCH=1700000000 every file is dated $(date -u -d @1700000000)"
