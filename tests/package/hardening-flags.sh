#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The hardening flags as the build gives them to the compiler and the
# linker, configured (the program alone) in scratch folders under the
# environments a packager builds in: none of its own, Debian's debhelper
# (which passes dpkg-buildflags' flags in CXXFLAGS and LDFLAGS), a
# packager's _FORTIFY_SOURCE=3, the Fedora family's flags, no
# dpkg-buildflags, and a build without the optimiser. Each time every hardening flag is there, once, and
# _FORTIFY_SOURCE is defined at most once; one file is compiled for real to
# see that the compiler says nothing of a redefinition.
#   usage: tests/package/hardening-flags.sh <source folder> <work folder>
set -uo pipefail
usage="usage: hardening-flags <source folder> <work folder>"
source=${1:?$usage}
work=${2:?$usage}
for tool in cmake ninja python3 dpkg-buildflags; do
  command -v "$tool" >/dev/null || { echo "hardening-flags: $tool is missing (scripts/install-deps --test)" >&2; exit 1; }
done
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() { echo "FAIL: $name: $*"; failures=$((failures + 1)); }

# command_of <build folder> <source file>: the compile command of that file,
# one argument a line.
command_of() {
  python3 - "$1/compile_commands.json" "$2" <<'PY'
import json, shlex, sys
for entry in json.load(open(sys.argv[1])):
    if entry['file'].endswith(sys.argv[2]):
        print('\n'.join(shlex.split(entry['command'])))
        break
PY
}

# case <name> <build type> <fortify expected: yes|no|theirs> <env...> -- <cmake args...>
case_() {
  name=$1 type=$2 fortify=$3
  local before=$failures
  shift 3
  local envs=() args=() dir="$work/$1"
  while (($#)) && [[ $1 != -- ]]; do envs+=("$1"); shift; done
  (($#)) && shift
  args=("$@")
  dir="$work/$name"
  if ! env -u CXXFLAGS -u LDFLAGS -u CPPFLAGS "${envs[@]}" cmake -S "$source" -B "$dir" -G Ninja \
    -DCMAKE_BUILD_TYPE="$type" "${args[@]}" >"$dir.log" 2>&1; then
    cat "$dir.log"; fail "configure"; return
  fi
  grep -- '-- Hardening:' "$dir.log"
  local file=drill/Decimal.cpp compile link
  compile=$(command_of "$dir" "$file")
  [[ -n $compile ]] || { fail "no compile command for $file"; return; }
  link=$(ninja -C "$dir" -t commands window/kramelit | tail -n 1 | tr ' ' '\n')
  local flag
  for flag in -fstack-protector-strong -fstack-clash-protection "${cf_protection[@]}" -Wformat \
    -Werror=format-security -Wdate-time; do
    [[ $(grep -cxF -- "$flag" <<<"$compile") == 1 ]] || fail "$flag is given $(grep -cxF -- "$flag" <<<"$compile") times"
  done
  for flag in -Wl,-z,relro -Wl,-z,now; do
    [[ $(grep -cxF -- "$flag" <<<"$link") == 1 ]] || fail "$flag is given $(grep -cxF -- "$flag" <<<"$link") times to the linker"
  done
  local twice
  twice=$(grep -E '^-(f|W|D|U)' <<<"$compile" | sort | uniq -d)
  [[ -z $twice ]] || fail "given twice: $twice"
  local fortify_flags
  fortify_flags=$(grep -c '_FORTIFY_SOURCE' <<<"$compile")
  case $fortify in
    yes) [[ $fortify_flags == 1 ]] && grep -qxF -- -D_FORTIFY_SOURCE=2 <<<"$compile" ||
           fail "_FORTIFY_SOURCE is set by $fortify_flags flags, not by -D_FORTIFY_SOURCE=2 alone" ;;
    no) [[ $fortify_flags == 0 ]] || fail "_FORTIFY_SOURCE is set without the optimiser" ;;
    theirs) [[ $fortify_flags == 1 ]] && ! grep -qxF -- -D_FORTIFY_SOURCE=2 <<<"$compile" ||
           fail "_FORTIFY_SOURCE is set by $fortify_flags flags, ours among them" ;;
  esac
  local object
  object=$(python3 -c 'import json,sys; print(next(e["output"] if "output" in e else "" for e in json.load(open(sys.argv[1])) if e["file"].endswith(sys.argv[2])))' "$dir/compile_commands.json" "$file")
  [[ -n $object ]] || object=drill/CMakeFiles/kramelit_drill.dir/Decimal.cpp.o
  if ! ninja -C "$dir" "$object" >"$dir.compile.log" 2>&1; then
    cat "$dir.compile.log"; fail "cannot compile $file"
  elif grep -qiE 'redefined|warning' "$dir.compile.log"; then
    cat "$dir.compile.log"; fail "the compiler warns"
  fi
  ((failures == before)) && echo "hardening-flags: $name: passed"
}

# Control-flow protection is for x86 alone.
cf_protection=()
echo 'int main() { return 0; }' | c++ -fcf-protection -x c++ - -o "$work/probe" 2>/dev/null &&
  cf_protection=(-fcf-protection)
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
deb_cxx="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
deb_ld=$(dpkg-buildflags --get LDFLAGS)
unset DEB_BUILD_MAINT_OPTIONS
case_ plain RelWithDebInfo yes --
case_ debhelper RelWithDebInfo yes "CXXFLAGS=$deb_cxx" "LDFLAGS=$deb_ld" --
case_ fortify-3 RelWithDebInfo theirs "CXXFLAGS=-D_FORTIFY_SOURCE=3" --
case_ fedora RelWithDebInfo theirs "CXXFLAGS=-O2 -Wp,-U_FORTIFY_SOURCE,-D_FORTIFY_SOURCE=3 -fstack-protector-strong" \
  "LDFLAGS=-Wl,-z,relro -Wl,-z,now" --
case_ own-list RelWithDebInfo yes -- -DKRAMELIT_DPKG_BUILDFLAGS=OFF
case_ debug Debug no --
((failures == 0)) && echo "hardening-flags: every flag once, _FORTIFY_SOURCE never redefined"
((failures == 0))
