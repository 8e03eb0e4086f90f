#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs a build's tests with CTest: every test once, and a test labelled
# `desktop` (one that drives a window manager, a compositor, Wine or a
# screen reader) once more when it fails, since those programs' own races
# on a loaded machine are not ours. A fault of the program fails every test
# that shows it; one that fails now and then fails the suite as often as it
# fails outside the desktop tests. The summary names every test that passed
# only on its second run, so that such a test stays in sight.
#   usage: scripts/run-tests.sh PRESET [ctest arguments...]
#   TEST_RETRY=0 runs the desktop tests once too.
set -uo pipefail
preset=$1
shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/$preset
failed_log=$build/Testing/Temporary/LastTestsFailed.log
retry=${TEST_RETRY:-1}
out=$(mktemp)
trap 'rm -f "$out"' EXIT

# run WHAT CTEST-ARGUMENTS...: runs CTest, its output shown and kept in $out;
# adds its figures to the totals. The status is CTest's.
passed=0 failed=0
run() {
  local what=$1 status
  shift
  echo "== $what"
  (cd "$root" && ctest --preset "$preset" --no-tests=ignore "$@") 2>&1 | tee "$out"
  status=${PIPESTATUS[0]}
  local line ran bad
  line=$(grep -E 'tests? passed, [0-9]+ tests? failed out of [0-9]+' "$out" | tail -n 1)
  if [[ $line =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
    bad=${BASH_REMATCH[1]} ran=${BASH_REMATCH[2]}
    passed=$((passed + ran - bad)) failed=$((failed + bad))
  fi
  return "$status"
}

# The names in CTest's list of the last run's failures ("NUMBER:NAME").
failures() { [[ -s $failed_log ]] && cut -d: -f2- "$failed_log"; }

status=0
run "the tests of the program alone, once" -LE desktop "$@" || status=1
if run "the tests that drive a desktop" -L desktop "$@"; then
  :
else
  first=$(failures)
  if ((retry > 0)) && [[ -n $first ]]; then
    # Those that failed are counted by their second run alone.
    failed=$((failed - $(wc -l <<<"$first")))
    if run "the desktop tests that failed, once more" -L desktop --rerun-failed "$@"; then
      still=
    else
      still=$(failures)
      status=1
    fi
    retried=$(comm -23 <(sort <<<"$first") <(sort <<<"$still"))
    [[ -n $retried ]] && { echo "passed only on their second run:"; sed 's/^/  /' <<<"$retried"; }
  else
    status=1
  fi
fi
echo "suite: $passed passed, $failed failed"
exit "$status"
