#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the RPM from a build folder with CPack and runs rpmlint on it; any
# error or warning fails. Checks its header, its dependencies and its list
# of files with their modes and owners; has rpm try an install against a
# database of its own (dependencies aside, for that database holds no
# system); unpacks it and compares what it holds, path and bytes, with what
# the .deb in <deb folder> holds. Nothing here needs root: `rpm --root`
# would, where the kernel lets no ordinary user have a namespace of his
# own, for rpm then cannot chroot.
#   usage: tests/package/rpm-check.sh <build folder> <output folder> <deb folder> <rpmlintrc> <app id> <icon sizes...>
set -uo pipefail
usage="usage: rpm-check <build folder> <output folder> <deb folder> <rpmlintrc> <app id> <icon sizes...>"
build=${1:?$usage}
out=${2:?$usage}
debs=${3:?$usage}
rpmlintrc=${4:?$usage}
id=${5:?$usage}
shift 5
[[ $# -gt 0 ]] || { echo "$usage" >&2; exit 2; }
for tool in cpack rpmbuild rpm rpm2cpio cpio rpmlint dpkg-deb dpkg-query python3; do
  command -v "$tool" >/dev/null || { echo "rpm-check: $tool is missing (scripts/install-deps --test)" >&2; exit 1; }
done
rm -rf "$out"
mkdir -p "$out"
if ! cpack -G RPM --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log"
  exit 1
fi
rpm=$(ls "$out"/*.rpm 2>/dev/null | head -n 1)
[[ -n $rpm ]] || { echo "rpm-check: cpack made no RPM"; cat "$out/cpack.log"; exit 1; }
deb=$(ls "$debs"/*.deb 2>/dev/null | head -n 1)
[[ -n $deb ]] || { echo "rpm-check: no .deb in $debs"; exit 1; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

echo "== rpm -qip $rpm"
rpm -qip "$rpm"
field() { rpm -qp --qf "%{$1}" "$rpm"; }
[[ $(field LICENSE) == GPL-3.0-or-later ]] || fail "License is $(field LICENSE)"
# The group a package manager that has groups lists it under.
[[ $(field GROUP) == Education ]] || fail "Group is '$(field GROUP)', not Education"
for tag in URL VENDOR PACKAGER; do
  value=$(field $tag)
  [[ -n $value && $value != "(none)" && $value != unknown ]] || fail "$tag is '$value'"
done
[[ $(field URL) == $(dpkg-deb --field "$deb" Homepage) ]] || fail "URL is not the .deb's Homepage"
[[ $(field PACKAGER) == $(dpkg-deb --field "$deb" Maintainer) ]] || fail "Packager is not the .deb's Maintainer"
# The long description is the .deb's, paragraph for paragraph.
deb_description=$(dpkg-deb --field "$deb" Description | tail -n +2 | sed 's/^ //; s/^\.$//')
[[ $(field DESCRIPTION) == "$deb_description" ]] || fail "the description differs from the .deb's"
source "$(dirname "$0")/package-files.sh"
# The Wayland surface comes through Qt's private API: the Qt of the build,
# at its very version.
qt=$(qt_base_version)
[[ -n $qt ]] || fail "no installed Qt provides qt6-base-abi or qt6-base-private-abi"
requires=$(rpm -qp --requires "$rpm")
for need in 'font(liberationsans)' 'font(liberationserif)' qt6-qtwayland 'libQt6Gui.so.6()(64bit)' \
  "qt6-qtbase = $qt"; do
  grep -qxF "$need" <<<"$requires" || fail "Requires lacks $need"
done
[[ $(rpm -qp --suggests "$rpm") == xdg-utils ]] || fail "Suggests is '$(rpm -qp --suggests "$rpm")', not xdg-utils"
rpm -qp --changelog "$rpm" | grep -q "$(field VERSION)-$(field RELEASE)" || fail "the changelog does not name this version"

echo "== the files"
rpm -qlp "$rpm" | tee "$out/files"
sed 's|^/||' "$out/files" | sort >"$out/files.sorted"
# Its own files, and of folders only its own: the documents' and the
# title bar plugin's.
{
  package_files "$id" "$@"
  echo usr/share/doc/kramelit
  if [[ -n ${KRAMELIT_TITLE_BAR_FILE:-} ]]; then
    echo "${KRAMELIT_TITLE_BAR_FILE%/*/*}"
    echo "${KRAMELIT_TITLE_BAR_FILE%/*}"
  fi
} | sort >"$out/files.expected"
diff -u "$out/files.expected" "$out/files.sorted" || fail "the RPM's files differ from the list above"
# Every one root's, with the mode whoever built it.
rpm -qp --qf '[%{FILEMODES:perms} %{FILEUSERNAME}:%{FILEGROUPNAME} %{FILENAMES}\n]' "$rpm" >"$out/modes"
while read -r mode owner path; do
  kind=f; [[ $mode == d* ]] && kind=d
  want=$(package_mode "${path#/}" $kind)
  [[ $mode == "$want" && $owner == root:root ]] || fail "$path is $mode $owner, not $want root:root"
done <"$out/modes"

echo "== rpmlint"
# rpmlint's defaults on Debian know no licence list and want man pages in
# bzip2; the Fedora family, whose rules ALT and RED OS share here, names
# licences by SPDX identifier and compresses man pages with gzip. rpmlint
# 2.4 records each manual page under its section instead of its name, and
# so finds no page for any program; the filter for that is here, not in
# packaging/rpmlintrc, for rpmlint 2.5 and later report a filter of an
# rpmlintrc that matches nothing. The list of files above has checked that
# kramelit(6) is in the package.
python3 - "$out/rpmlint.toml" <<'PY'
import json, sys
with open('/usr/lib/python3/dist-packages/reuse/resources/licenses.json') as f:
    ids = [entry['licenseId'] for entry in json.load(f)['licenses']]
with open(sys.argv[1], 'w') as f:
    f.write('CompressExtension = "gz"\nValidLicenses = [\n')
    f.writelines('    "%s",\n' % i for i in ids)
    f.write(']\n')
    f.write('Filters = ["no-manual-page-for-binary kramelit$"]\n')
PY
lint=$(rpmlint -c "$out/rpmlint.toml" -r "$rpmlintrc" "$rpm" 2>&1)
echo "$lint"
grep -qE '^ *1 packages and 0 specfiles checked; 0 errors, 0 warnings' <<<"$lint" || fail "rpmlint reports errors or warnings"

echo "== rpm -K, rpm -i --test"
rpm -K --nosignature "$rpm" || fail "the RPM's digests"
db="$out/rpmdb"
rpm --dbpath "$db" --initdb || fail "rpm --initdb"
rpm --dbpath "$db" -i --test --nodeps --nosignature "$rpm" 2>&1 | grep -v '^rpm: .*\(Alien\|what you are doing\)'
((PIPESTATUS[0] == 0)) || fail "rpm -i --test"
tree="$out/rpm-tree"
mkdir -p "$tree"
rpm2cpio "$rpm" | (cd "$tree" && cpio -idm --quiet) || fail "rpm2cpio | cpio"
(cd "$tree" && find usr -type f -exec sha256sum {} + | sort -k2) >"$out/rpm.sums"
dtree="$out/deb-tree"
dpkg-deb -x "$deb" "$dtree"
(cd "$dtree" && find usr -type f -exec sha256sum {} + | sort -k2) >"$out/deb.sums"
diff -u "$out/deb.sums" "$out/rpm.sums" || fail "the RPM holds other files, or other bytes, than the .deb"
((failures == 0)) && echo "rpm-check: the RPM is clean and holds what the .deb holds"
((failures == 0))
