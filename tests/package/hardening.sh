#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Debian's hardening-check on the packaged program: PIE, stack protector,
# fortified calls, read-only relocations, immediate binding and control-flow
# protection. The last is asked for only where the C library's own start-up
# files carry it: the linker marks a program as protected only when every
# object in it is, and a C library built without CET (Debian 12's) leaves
# no program on that system so marked, whatever its own flags.
#   usage: tests/package/hardening.sh <program> <C++ compiler>
set -uo pipefail
usage="usage: hardening <program> <C++ compiler>"
program=${1:?$usage}
cxx=${2:?$usage}
for tool in hardening-check readelf "$cxx"; do
  command -v "$tool" >/dev/null || { echo "hardening: $tool is missing (scripts/install-deps --test)" >&2; exit 1; }
done
[[ -x $program ]] || { echo "hardening: no program at $program"; exit 1; }
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'int main() { return 0; }' >"$probe/probe.cpp"
options=()
if ! "$cxx" -O2 -fcf-protection "$probe/probe.cpp" -o "$probe/probe" ||
  ! readelf -n "$probe/probe" | grep -q 'x86 feature: IBT, SHSTK'; then
  echo "hardening: a program linked here with -fcf-protection is not marked IBT, SHSTK" \
    "(the C library's start-up files lack it): control-flow protection is not asked for"
  options+=(--nocfprotection)
fi
# Branch protection (BTI and PAC, -mbranch-protection) is AArch64's: the
# hardening-check of Debian 13 asks for it on every machine, and no x86-64
# program has it; Debian 12's does not know it.
if [[ $(uname -m) != aarch64 && $(hardening-check --help 2>&1) == *--nobranchprotection* ]]; then
  options+=(--nobranchprotection)
fi
hardening-check "${options[@]}" "$program"
