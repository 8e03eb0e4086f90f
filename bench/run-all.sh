#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs every benchmark against the given build directory and prints two
# tables. The first holds the whole-process start-up and memory figures of
# the drill beside three yardsticks: an empty window of the same size
# (kramelit-empty, the least any Qt Widgets window costs), the bare baseline
# window (kramelit-baseline) and the same window written the plain Qt
# Widgets way (kramelit-peer); each ratio is the median of the ratios of
# launches in the same round. The second holds every other figure for the
# drill and the baseline, their ratio, the target and whether it holds.
#
#   bench/run-all.sh <builddir>
#
# Settings (environment): BENCH_IDLE_SECONDS (120, in BENCH_IDLE_ROUNDS rounds
# of each program in turn, 6), BENCH_STARTUP_RUNS (21 rounds of the four
# programs, each round starting with the next one),
# BENCH_CLICK_CYCLES (3400 cycles of three clicks), BENCH_TICKS (3600),
# BENCH_PRESS_SAMPLES (400 presses and deletes at each answer length).
#
# The whole-process figures run every program on one private X display and
# inside one session bus (dbus-run-session), as on any desktop: without a
# bus the accessibility bridge's attempts to find one weigh on all.
# The exit status is 0 whenever everything was measured, held or not; the
# table says which targets hold.
set -uo pipefail

build=${1:?usage: bench/run-all.sh <builddir>}
idle_seconds=${BENCH_IDLE_SECONDS:-120}
idle_rounds=${BENCH_IDLE_ROUNDS:-6}
startup_runs=${BENCH_STARTUP_RUNS:-21}
click_cycles=${BENCH_CLICK_CYCLES:-3400}
ticks=${BENCH_TICKS:-3600}
press_samples=${BENCH_PRESS_SAMPLES:-400}

name=bench
source "$(dirname "$0")/../tests/support/desktop.sh"
need_hint=scripts/install-deps

program=$build/window/kramelit
baseline=$build/bench/baseline/kramelit-baseline
empty=$build/bench/kramelit-empty
peer=$build/bench/kramelit-peer
xprobe=$build/bench/kramelit-xprobe
for binary in "$program" "$baseline" "$empty" "$peer" "$xprobe" "$build/bench/kramelit-drill-bench" \
              "$build/bench/kramelit-click-latency" "$build/bench/kramelit-tick-repaint" \
              "$build/bench/kramelit-long-answer" "$build/tests/support/kramelit-places"; do
  [[ -x $binary ]] || fail "$binary is not built (configure with KRAMELIT_BUILD_BENCH=ON and build)"
done
need Xvfb xdpyinfo xdotool awk dbus-run-session
# The stopwatch key's middle, from the window's own tables.
load_places "$build/tests/support/kramelit-places"

# Qt wants a private runtime directory; one of our own keeps its warning out.
export XDG_RUNTIME_DIR=$workdir/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_LOGGING_RULES

# key=value lines from the helpers; `get FILE KEY` reads one.
get() { awk -F= -v k="$2" '$1 == k { sub(/^[^=]*=/, ""); print; exit }' "$1"; }
step() { echo "bench: $*" >&2; }

step "drill alone (Google Benchmark)"
"$build/bench/kramelit-drill-bench" --benchmark_format=csv --benchmark_min_time=0.3 \
  >"$workdir/drill.csv" 2>"$workdir/drill.log" || fail "drill benchmark failed: $(cat "$workdir/drill.log")"
per_second() {  # benchmark name -> items per second, or "error"
  awk -F, -v n="\"$1\"" '$1 == n { if ($9 != "") print "error"; else printf "%.0f", $7; exit }' \
    "$workdir/drill.csv"
}

step "repaint per stopwatch tick ($ticks ticks, offscreen)"
"$build/bench/kramelit-tick-repaint" --ticks "$ticks" >"$workdir/tick.txt" 2>"$workdir/tick.log" ||
  fail "tick run failed: $(cat "$workdir/tick.log")"

for scale in 1 2; do
  step "click latency at scale $scale ($click_cycles cycles, offscreen)"
  "$build/bench/kramelit-click-latency" --scale "$scale" --cycles "$click_cycles" \
    >"$workdir/click$scale.txt" 2>"$workdir/click$scale.log" ||
    fail "click run at scale $scale failed: $(cat "$workdir/click$scale.log")"
done

step "key presses as the answer grows, and the heap after many ($press_samples samples, offscreen)"
"$build/bench/kramelit-long-answer" --samples "$press_samples" >"$workdir/long.txt" 2>"$workdir/long.log" ||
  fail "long-answer run failed: $(cat "$workdir/long.log")"

# A private X display for the whole-process figures; Xvfb picks a free number.
# It never resets: a server resets each time its last client leaves (here,
# between the idle rounds), and on a machine where other X servers come and
# go a reset that finds its socket file gone makes it anew; twice that left
# the next round's XOpenDisplay waiting for ever on the other socket.
# start_xvfb runs `Xvfb` in a background subshell of its own, which this
# function replaces with the server itself (exec), -noreset added, so that
# the pid start_xvfb keeps and checks is the server's.
Xvfb() { exec Xvfb "$@" -noreset; }
start_xvfb 1600x1600
unset -f Xvfb
export QT_QPA_PLATFORM=xcb

for scale in 1 2; do
  step "start-up and memory on Xvfb at scale $scale ($startup_runs rounds of four, rotated)"
  QT_SCALE_FACTOR=$scale dbus-run-session -- "$xprobe" startup --runs "$startup_runs" \
    program="$program" empty="$empty" baseline="$baseline" peer="$peer" \
    >"$workdir/startup$scale.txt" 2>"$workdir/startup$scale.log" ||
    fail "start-up probe at scale $scale failed: $(cat "$workdir/startup$scale.log")"
done
# The idle figures are small and the machine's noise is not, so the two
# programs take turns, and each figure is the mean of its rounds.
round_seconds=$(awk -v s="$idle_seconds" -v r="$idle_rounds" 'BEGIN { printf "%.1f", s / r }')
for ((round = 1; round <= idle_rounds; round++)); do
  step "idle with the stopwatch running, round $round of $idle_rounds (${round_seconds}s)"
  dbus-run-session -- "$xprobe" idle --seconds "$round_seconds" --click "${places[stopwatch]/ /,}" \
    "$program" >"$workdir/idle.$round.txt" 2>"$workdir/idle.log" ||
    fail "idle run failed: $(cat "$workdir/idle.log")"
  step "idle baseline, its text changing once a second, round $round (${round_seconds}s)"
  dbus-run-session -- "$xprobe" idle --seconds "$round_seconds" --watch 40,40,120,12 "$baseline" \
    --tick >"$workdir/idle-base.$round.txt" 2>"$workdir/idle-base.log" ||
    fail "idle baseline run failed: $(cat "$workdir/idle-base.log")"
done
# The mean of KEY over the rounds' files, and whether every round has it at 1.
mean_of() { cat "$workdir/$1".*.txt | awk -F= -v k="$2" '$1 == k { s += $2; n++ } END { if (n) printf "%.2f", s / n }'; }
every() { [[ $(cat "$workdir/$1".*.txt | awk -F= -v k="$2" '$1 == k && $2 != 1 { bad++ } END { print bad + 0 }') == 0 ]]; }
{
  echo "idle.cpu_ms_per_min=$(mean_of idle idle.cpu_ms_per_min)"
  echo "idle.sched_ms_per_min=$(mean_of idle idle.sched_ms_per_min)"
  every idle idle.face_changed && echo "idle.face_changed=1" || echo "idle.face_changed=0"
} >"$workdir/idle.txt"
{
  echo "idle.cpu_ms_per_min=$(mean_of idle-base idle.cpu_ms_per_min)"
  echo "idle.sched_ms_per_min=$(mean_of idle-base idle.sched_ms_per_min)"
} >"$workdir/idle-base.txt"

# --- the table ---------------------------------------------------------------

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 == 0) print "-"; else printf "%.2f", a / b }'; }
# holds VALUE OP LIMIT -> yes/no
holds() { awk -v v="$1" -v op="$2" -v l="$3" 'BEGIN {
  ok = (op == "<=") ? (v <= l) : (v < l); print (ok ? "yes" : "NO") }'; }
kib_to_mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
us_to_ms() { awk -v u="$1" 'BEGIN { printf "%.3f", u / 1000 }'; }

rows=()
row() { rows+=("$(printf '%s\t' "$@")"); }

# Start-up and memory against the three yardsticks.
srows=()
srow() { srows+=("$(printf '%s\t' "$@")"); }
# both VALUE OP LIMIT VALUE OP LIMIT -> yes/no
both() { [[ $(holds "$1" "$2" "$3") == yes && $(holds "$4" "$5" "$6") == yes ]] && echo yes || echo NO; }
for scale in 1 2; do
  s=$workdir/startup$scale.txt
  frame_goal=$([[ $scale == 1 ]] && echo 1.30 || echo 1.35)
  rss_goal=$([[ $scale == 1 ]] && echo 1.10 || echo 1.15)
  # fig KEY -> the four medians; pair FIGURE -> the three paired ratios
  fig() { for who in program empty baseline peer; do get "$s" "startup.$who.$1"; done; }
  pair() { for who in empty baseline peer; do get "$s" "startup.paired.$who.$1"; done; }
  mib() { for k in "$@"; do kib_to_mib "$k"; echo; done; }
  ratios() { for r in "$@"; do awk -v r="$r" 'BEGIN { printf "%.2f\n", r }'; done; }
  mapfile -t f < <(fig frame_ms); mapfile -t r < <(ratios $(pair frame))
  srow "scale $scale: exec to first complete frame (ms)" "${f[@]}" "${r[@]}" \
    "<= ${frame_goal}x empty, <= 0.85x peer" "$(both "${r[0]}" "<=" "$frame_goal" "${r[2]}" "<=" 0.85)"
  mapfile -t f < <(fig best_frame_ms)
  srow "  best of $(get "$s" startup.runs) (ms)" "${f[@]}" "" "" "" "" ""
  mapfile -t f < <(fig map_ms); mapfile -t r < <(ratios $(pair map))
  srow "  exec to window mapped (ms)" "${f[@]}" "${r[@]}" "" ""
  mapfile -t f < <(fig cpu_ms); mapfile -t r < <(ratios $(pair cpu))
  srow "  processor time to first frame (ms, all threads)" "${f[@]}" "${r[@]}" "" ""
  mapfile -t f < <(fig complete)
  srow "  first frames complete" "${f[@]}" "" "" "" "all" ""
  mapfile -t f < <(mib $(fig rss_kb)); mapfile -t r < <(ratios $(pair rss))
  srow "scale $scale: resident memory, settled (MiB)" "${f[@]}" "${r[@]}" "<= ${rss_goal}x baseline" \
    "$(holds "${r[1]}" "<=" "$rss_goal")"
  mapfile -t f < <(mib $(fig peak_rss_kb)); mapfile -t r < <(ratios $(pair peak_rss))
  srow "scale $scale: resident memory, peak (MiB)" "${f[@]}" "${r[@]}" "<= ${rss_goal}x baseline" \
    "$(holds "${r[1]}" "<=" "$rss_goal")"
done

i=$workdir/idle.txt; ib=$workdir/idle-base.txt
p_cpu=$(get "$i" idle.cpu_ms_per_min); b_cpu=$(get "$ib" idle.cpu_ms_per_min)
p_sched=$(get "$i" idle.sched_ms_per_min); b_sched=$(get "$ib" idle.sched_ms_per_min)
# The kernel counts utime+stime in 10 ms ticks, a few of them a minute; its
# scheduler counts every nanosecond, so that is the figure the goal reads.
if [[ -n $p_sched && -n $b_sched ]]; then
  r=$(ratio "$p_sched" "$b_sched")
  verdict=$(holds "$r" "<=" 1.0)
  [[ $(get "$i" idle.face_changed) == 1 ]] || verdict="NO (stopwatch did not run)"
  row "CPU with the stopwatch running (ms/min of scheduler run time, mean of $idle_rounds)" \
    "$p_sched" "$b_sched" "$r" "<= 1.0x ticking bare" "$verdict"
fi
row "  same in utime+stime (ms/min, counted in 10 ms ticks)" "$p_cpu" "$b_cpu" "$(ratio "$p_cpu" "$b_cpu")" \
  "" ""

l=$workdir/long.txt
p10=$(us_to_ms "$(get "$l" press.at_10.p50_us)")
for n in 10 1000 10000 100000; do
  p=$(us_to_ms "$(get "$l" "press.at_$n.p50_us")"); m=$(us_to_ms "$(get "$l" "press.at_$n.mean_us")")
  verdict=$(holds "$p" "<=" 0.5)
  row "digit or delete press, answer of $n characters: p50 / mean (ms)" "$p / $m" "" \
    "$(ratio "$p" "$p10")" "<= 0.5 ms, flat" "$verdict"
done
for n in 0 500 5000; do
  kb=$(get "$l" "heap.after_${n}_kb")
  mib=$(awk -v k="$kb" 'BEGIN { printf "%+.2f", k / 1024 }')
  row "heap after $n presses and $n deletes (MiB more)" "$mib" "" "" "+0 (±0.5 MiB)" \
    "$(awk -v k="$kb" 'BEGIN { print (k <= 512 && k >= -512) ? "yes" : "NO" }')"
done

t=$workdir/tick.txt
outside=$(get "$t" tick.outside_digits_px)
unpainted=$(get "$t" tick.ticks_without_paint)
verdict=$([[ $outside == 0 && $unpainted == 0 ]] && echo yes || echo NO)
row "repaint per tick, largest (px; digits' boxes $(get "$t" tick.digits_area_px))" \
  "$(get "$t" tick.max_area_px)" "" "" "only the 4 digits" "$verdict"
row "  typical tick / mean (px; window $(get "$t" tick.window_area_px))" \
  "$(get "$t" tick.typical_area_px) / $(get "$t" tick.mean_area_px)" "" "" "" ""
row "  painted outside the digit labels in $(get "$t" tick.ticks) ticks (px)" "$outside" "" "" "0" ""
row "  repaint's cost per tick, offscreen (us, mean)" "$(get "$t" tick.mean_us)" "" "" "record" ""

for scale in 1 2; do
  c=$workdir/click$scale.txt
  limit=$([[ $scale == 1 ]] && echo 2 || echo 4)
  b50=$(us_to_ms "$(get "$c" click.baseline.p50_us)"); b99=$(us_to_ms "$(get "$c" click.baseline.p99_us)")
  p50=$(us_to_ms "$(get "$c" click.all.p50_us)"); p99=$(us_to_ms "$(get "$c" click.all.p99_us)")
  n=$(get "$c" click.all.clicks); dpr=$(get "$c" click.dpr)
  row "click to pixels, scale $scale (dpr $dpr), $n clicks: p50 (ms)" "$p50" "$b50" "$(ratio "$p50" "$b50")" "" ""
  row "click to pixels, scale $scale: p99 (ms)" "$p99" "$b99" "$(ratio "$p99" "$b99")" "< $limit ms" \
    "$(holds "$p99" "<" "$limit")"
  for kind in key check task; do
    k50=$(us_to_ms "$(get "$c" "click.$kind.p50_us")"); k99=$(us_to_ms "$(get "$c" "click.$kind.p99_us")")
    row "  $kind: p50 / p99 (ms)" "$k50 / $k99" "" "" "< $limit ms" "$(holds "$k99" "<" "$limit")"
  done
done

row "drill alone: new tasks per second, addition" "$(per_second BM_NewTask/0)" "" "" "record" ""
row "drill alone: new tasks per second, subtraction" "$(per_second BM_NewTask/1)" "" "" "record" ""
row "drill alone: checks per second, right answer" "$(per_second BM_Check/1)" "" "" "record" ""
row "drill alone: checks per second, wrong answer" "$(per_second BM_Check/0)" "" "" "record" ""
row "drill alone: whole examples per second (task, typing, check)" "$(per_second BM_AnswerRound)" "" "" "record" ""

# table HEADER ROWS... : tab-separated cells, aligned in columns.
table() {
  printf '%s\n' "$@" | awk -F'\t' '
    { for (c = 1; c <= NF; c++) { cell[NR, c] = $c; if (length($c) > w[c]) w[c] = length($c) }
      if (NF > cols) cols = NF }
    END {
      for (r = 1; r <= NR; r++) {
        line = ""
        for (c = 1; c <= cols; c++) line = line sprintf("%-" w[c] "s", cell[r, c]) (c < cols ? "  " : "")
        sub(/ +$/, "", line); print line
        if (r == 1) { line = ""; for (c = 1; c <= cols; c++) { d = sprintf("%" w[c] "s", ""); gsub(/ /, "-", d); line = line d (c < cols ? "  " : "") } sub(/ +$/, "", line); print line }
      }
    }'
}

echo
echo "Крамелит benchmarks: $(nproc) cores, $(uname -m), Qt $(qtpaths6 --qt-version 2>/dev/null || echo 6)," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
echo
echo "Start-up and memory, on Xvfb in $startup_runs rounds of the four programs (medians; each ratio the" \
  "median of the ratios of launches in the same round)"
table "$(printf '%s\t' figure program empty baseline peer "x empty" "x baseline" "x peer" target holds)" \
  "${srows[@]}"
echo
table "$(printf '%s\t' figure program baseline ratio target holds)" "${rows[@]}"
