#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs the Windows build's tests (ctest --preset windows) under Wine on a
# virtual X display of their own, with one Wine server kept up for the run.
#   usage: tests/windows/run-ctest.sh [ctest arguments]
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
name=test-windows
source "$root/tests/support/desktop.sh"
export WINEPREFIX=$root/build/windows/wine WINEARCH=win64 WINEDEBUG=-all
# The run's Wine server ends with it, before its Xvfb.
end_wine() { wineserver -k 2>/dev/null; }
on_exit end_wine
start_xvfb 1024x800
[[ -f $WINEPREFIX/system.reg ]] || "$root/packaging/windows/wine-prefix" "$WINEPREFIX"
# One server for every test program, instead of one started and stopped
# for each. The first program of a session starts Wine's services, and the
# first window program Wine's desktop (explorer.exe), which would hold the
# output pipe of whichever test started them open until they end; they are
# started here, on no pipe, by listing the tests of a Qt test program.
# A server still up from an earlier program of the prefix (the build runs
# one to list the keys' places) keeps its desktop on that program's display,
# or on none, whose screen is smaller: the session starts on a server of its
# own.
wineserver -k 2>/dev/null
timeout 30 wineserver -w
wineserver -p
deps=$("$root/packaging/windows/build-deps") || fail "no libraries for Windows (make windows)"
"$root/packaging/windows/wine-run" "$deps" "$root/build/windows/tests/components/components_tests.exe" \
  --gtest_list_tests </dev/null >/dev/null 2>&1 || fail "the component tests do not start under Wine"
"$root/scripts/run-tests.sh" windows "$@"
