#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The icon that Explorer, the Start menu and the task bar take from the
# program file, read back out of kramelit.exe (icoutils): one icon group
# whose images are 16, 20, 24, 32, 40, 48, 64 and 256 pixels, each in 32-bit
# colour, and the same as the kramelit.ico beside it in the folder.
#   usage: tests/windows/run-icon.sh <portable folder>
set -uo pipefail
folder=${1:?usage: run-icon.sh <portable folder>}
name=windows-icon
fail() { echo "$name: FAIL: $*" >&2; exit 1; }
for tool in wrestool icotool; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps --windows)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
exe=$folder/kramelit.exe
[[ -f $exe ]] || fail "no $exe"
groups=$(wrestool -l --type=14 "$exe" | wc -l)
((groups == 1)) || fail "kramelit.exe holds $groups icon groups, not one"
wrestool -x --type=14 "$exe" >"$work/exe.ico" || fail "wrestool could not take the icon out"
# One line an image: WIDTHxHEIGHT@BITS.
images() {
  icotool -l "$1" | sed -E 's/.*--width=([0-9]+) --height=([0-9]+) --bit-depth=([0-9]+).*/\1x\2@\3/'
}
got=$(images "$work/exe.ico" | paste -sd " ")
want="16x16@32 20x20@32 24x24@32 32x32@32 40x40@32 48x48@32 64x64@32 256x256@32"
[[ $got == "$want" ]] || fail "kramelit.exe's icon holds '$got', not '$want'"
# The images themselves, pixel for pixel, against the folder's kramelit.ico,
# which the installer's shortcut and uninstaller show.
mkdir "$work/exe" "$work/ico"
icotool -x -o "$work/exe" "$work/exe.ico" && icotool -x -o "$work/ico" "$folder/kramelit.ico" ||
  fail "icotool could not take the images apart"
for png in "$work"/exe/*.png; do
  size=$(basename "$png" | grep -oE '[0-9]+x[0-9]+x32')
  other=$(ls "$work"/ico/*_"$size".png 2>/dev/null | head -n 1)
  [[ -n $other ]] || fail "kramelit.ico has no $size image"
  [[ $(compare -metric AE "$png" "$other" null: 2>&1) == 0 ]] ||
    fail "the $size image of kramelit.exe differs from kramelit.ico's"
done
echo "$name: PASS (kramelit.exe's icon: $got)"
