#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs the GIF fuzzer of a fuzz build for FUZZ_SECONDS (default 120),
# starting from the committed pictures (assets/ and tests/fuzz/seeds/) and
# keeping what it learns in the build folder. Prints the executions, the
# coverage and the corpus; a crash, a hang, a sanitizer report or a picture
# that Qt's reader draws otherwise fails the run and leaves the input under
# artifacts/. The hang limit is set from a timed run on the largest picture
# the decoder accepts, so that picture is never taken for a hang.
#   usage: tests/fuzz/run.sh <fuzz build folder>
set -uo pipefail
build=${1:?usage: tests/fuzz/run.sh <fuzz build folder>}
seconds=${FUZZ_SECONDS:-120}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
fuzzer="$build/tests/fuzz/gif_fuzzer"
[[ -x $fuzzer ]] || { echo "fuzz: $fuzzer is not built (make fuzz builds it)" >&2; exit 1; }

work="$build/tests/fuzz"
corpus="$work/corpus"
artifacts="$work/artifacts"
mkdir -p "$corpus" "$artifacts"
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
# The program's pictures, and a few tiny ones whose colour tables are
# smaller than their code size allows, so a mutated pixel can name a colour
# the table does not have.
cp "$root"/assets/*.gif "$here"/seeds/*.gif "$seeds"/

# -rss_limit_mb: the largest picture takes under 1 GB in the harness.
limits=(-rss_limit_mb=2560)
largest="$work/largest.gif"
"$build/tests/fuzz/largest_gif" "$largest" || { echo "fuzz: cannot write $largest" >&2; exit 1; }
started=$(date +%s%N)
if ! ASAN_OPTIONS=detect_leaks=0 "$fuzzer" "${limits[@]}" "$largest" >"$work/largest.log" 2>&1; then
  echo "fuzz: FAIL: the largest legal picture does not pass the harness:" >&2
  grep -m 20 -E 'ERROR|SUMMARY|gif_fuzzer:' "$work/largest.log" >&2
  exit 1
fi
largest_ms=$(( ($(date +%s%N) - started) / 1000000 ))
# Three times that, and ten seconds more for a busy machine: only an input
# slower than any legal picture is a hang.
timeout=$(( largest_ms * 3 / 1000 + 10 ))
side=$(sed -n 's/.*kMaxSide = \([0-9]*\);.*/\1/p' "$root/components/GIFDecoder.h")
echo "fuzz: the largest legal picture (${side:-?} x ${side:-?}) takes $largest_ms ms in the harness; hang limit $timeout s"

log="$work/fuzz.log"
SECONDS=0
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
  "$fuzzer" -max_total_time="$seconds" -timeout="$timeout" "${limits[@]}" -print_final_stats=1 \
  -dict="$here/gif.dict" -artifact_prefix="$artifacts/" "$corpus" "$seeds" >"$log" 2>&1
status=$?
took=$SECONDS

execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
peak=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -n 1)
entries=$(find "$corpus" -type f | wc -l)
coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n 1)
printf 'fuzz: %s executions in %s s (%s per second), %s, %s inputs in the corpus, peak %s MB\n' \
  "${execs:-?}" "$took" "${rate:-?}" "${coverage:-cov: ? ft: ?}" "$entries" "${peak:-?}"
if [[ $status -ne 0 ]]; then
  echo "fuzz: FAIL (exit $status); the fuzzer's log is $log, the input under $artifacts" >&2
  grep -m 20 -E 'ERROR|SUMMARY|gif_fuzzer:|Test unit written' "$log" >&2
  exit 1
fi
echo "fuzz: PASS (log: $log)"
