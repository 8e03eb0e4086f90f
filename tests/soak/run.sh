#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The long runs: the monkey for a million events, the X-level monkey for
# twenty thousand real clicks, the program under memcheck, and the stopwatch
# against the steady clock for ten minutes (in the background, alongside
# the others). Prints each one's figures.
#   usage: tests/soak/run.sh <build folder>
#   KRAMELIT_SOAK_EVENTS   monkey events (default 1000000)
#   KRAMELIT_MONKEY_SEED   the monkey's seed (default: a fresh one, printed)
#   KRAMELIT_DRIFT_SECONDS how long the stopwatch runs (default 600)
#   KRAMELIT_SOAK_XCLICKS  the X-level monkey's clicks (default 20000)
set -uo pipefail
build=${1:?usage: tests/soak/run.sh <build folder>}
here=$(cd "$(dirname "$0")" && pwd)
name=soak
source "$here/../support/desktop.sh"
events=${KRAMELIT_SOAK_EVENTS:-1000000}
drift_seconds=${KRAMELIT_DRIFT_SECONDS:-600}
xclicks=${KRAMELIT_SOAK_XCLICKS:-20000}
logs="$build/tests/soak"
mkdir -p "$logs"
export QT_QPA_PLATFORM=offscreen QT_QPA_FONTDIR=/usr/share/fonts

monkey="$build/tests/monkey/monkey_tests"
drift="$build/tests/soak/stopwatch_drift"
xmonkey="$build/tests/xmonkey/xmonkey"
for p in "$monkey" "$drift" "$xmonkey" "$build/window/kramelit"; do
  [[ -x $p ]] || fail "$p is not built"
done

failed=()
echo "soak: the stopwatch runs ${drift_seconds} s against the wall clock (log: $logs/drift.log)"
"$drift" "$drift_seconds" >"$logs/drift.log" 2>&1 &
drift_pid=$!
track "$drift_pid"

echo "soak: the monkey, $events events"
SECONDS=0
KRAMELIT_MONKEY_EVENTS=$events "$monkey" --gtest_brief=0 >"$logs/monkey.log" 2>&1
monkey_status=$?
grep '^monkey:' "$logs/monkey.log"
echo "soak: the monkey took $SECONDS s"
if [[ $monkey_status -ne 0 ]]; then
  sed -n '/Failure/,/^\[  FAILED/p' "$logs/monkey.log" | head -n 80
  failed+=(monkey)
fi

echo "soak: the X-level monkey, $xclicks clicks"
KRAMELIT_XMONKEY_EVENTS=$xclicks "$here/../xmonkey/run.sh" "$build/window/kramelit" "$xmonkey" \
  >"$logs/xmonkey.log" 2>&1
xmonkey_status=$?
grep -E '^xmonkey: ([0-9]+ clicks|seed|the run)' "$logs/xmonkey.log"
if [[ $xmonkey_status -ne 0 ]]; then
  grep -A 20 'FAIL' "$logs/xmonkey.log" | head -n 40
  failed+=(xmonkey)
fi

if grep -q '^KRAMELIT_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "soak: the leak check needs a build without the sanitizers; skipped for $build"
else
  "$here/../leak/run.sh" "$build"
  case $? in
    0) ;;
    77) echo "soak: the leak check was skipped (valgrind, Xvfb or xdotool missing)" ;;
    *) failed+=(leak) ;;
  esac
fi

echo "soak: waiting for the stopwatch"
wait "$drift_pid"
drift_status=$?
grep -E '^drift: ([0-9]+ ticks|mean period|Timer1|FAIL|PASS)' "$logs/drift.log"
[[ $drift_status -eq 0 ]] || failed+=(drift)

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "soak: FAIL: ${failed[*]}"
  exit 1
fi
echo "soak: PASS"
