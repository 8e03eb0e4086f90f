#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Whether two builds draw the window the same, pixel for pixel, in every
# state that the window's tests drive it through: each build's
# kramelit-render-states writes its PNGs at scales 1, 1.5 and 2, and every
# file must be byte for byte the same in both.
#
#   bench/compare-renders.sh <builddir-before> <builddir-after>
#
# Exits 1 and names each file that differs (with ImageMagick's count of the
# pixels that differ, where it is installed).
set -uo pipefail

before=${1:?usage: bench/compare-renders.sh <builddir-before> <builddir-after>}
after=${2:?usage: bench/compare-renders.sh <builddir-before> <builddir-after>}
for build in "$before" "$after"; do
  [[ -x $build/bench/kramelit-render-states ]] ||
    { echo "compare-renders: $build/bench/kramelit-render-states is not built" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS

differ=0 files=0
for scale in 1 1.5 2; do
  for side in before after; do
    build=$([[ $side == before ]] && echo "$before" || echo "$after")
    "$build/bench/kramelit-render-states" --scale "$scale" --out "$work/$side/$scale" \
      2>"$work/$side.log" || { echo "compare-renders: $build failed: $(cat "$work/$side.log")" >&2; exit 2; }
  done
  for file in "$work/before/$scale"/*.png; do
    name=$(basename "$file")
    files=$((files + 1))
    if ! cmp -s "$file" "$work/after/$scale/$name"; then
      differ=$((differ + 1))
      count=""
      command -v compare >/dev/null &&
        count=" ($(compare -metric AE "$file" "$work/after/$scale/$name" null: 2>&1) pixels)"
      echo "differs at scale $scale: $name$count"
    fi
  done
  [[ $(ls "$work/after/$scale" | wc -l) == $(ls "$work/before/$scale" | wc -l) ]] ||
    { echo "compare-renders: the builds wrote different sets of states at scale $scale" >&2; differ=1; }
done
echo "compare-renders: $files images, $differ differ"
[[ $differ == 0 ]]
