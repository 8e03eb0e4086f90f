#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# `make test` on Debian 13 (trixie), the current stable release, in a chroot
# of its own made with mmdebstrap from Debian's archive: a clean clone of
# this checkout's HEAD, built and tested there as on a pupil's machine.
#   usage: scripts/test-trixie.sh [JOBS]
# The chroot, with every package `scripts/install-deps --test` installs,
# is kept as a tarball in ${KRAMELIT_TRIXIE_CACHE:-~/.cache/kramelit-trixie},
# one per version of the package lists; each run unpacks a fresh copy,
# which goes when the run ends. Mounting and chroot need root: run as root,
# or through sudo, which is asked for here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-$(nproc)}
say() { echo "test-trixie: $*" >&2; }

if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { say "needs root, or sudo"; exit 1; }
  exec sudo --preserve-env=KRAMELIT_TRIXIE_CACHE,XDG_CACHE_HOME "$0" "$jobs"
fi
"$root/scripts/install-deps" --trixie

cache=${KRAMELIT_TRIXIE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kramelit-trixie}
# A new package list makes a new chroot; older ones are removed.
key=$(sha256sum "$root/scripts/install-deps" | cut -c1-16)
tarball=$cache/trixie-$key.tar
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
started=$SECONDS
if [[ ! -s $tarball ]]; then
  say "making the trixie chroot into $tarball"
  rm -f "$cache"/trixie-*.tar "$cache"/trixie-*.tar.part
  (cd "$root" && mmdebstrap --variant=minbase --include=make,git,ca-certificates,sudo \
    --customize-hook='copy-in scripts/install-deps /usr/local/bin' \
    --customize-hook='chroot "$1" /usr/local/bin/install-deps --test' \
    --customize-hook='chroot "$1" apt-get clean' \
    --format=tar trixie "$tarball.part" http://deb.debian.org/debian </dev/null) ||
    { rm -f "$tarball.part"; exit 1; }
  mv "$tarball.part" "$tarball"
  say "the chroot took $((SECONDS - started)) s"
fi
flock -u 9

work=$(mktemp -d "${TMPDIR:-/var/tmp}/kramelit-trixie.XXXXXX")
mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
tar -C "$work" -xf "$tarball"
cp /etc/resolv.conf "$work/etc/resolv.conf"
for m in proc sys dev dev/pts dev/shm; do
  mount --bind "/$m" "$work/$m"
  mounted+=("$work/$m")
done
# Through sudo the checkout is the user's, and git refuses to read another
# user's repository; the one cloned is the one the user asked to test,
# whose code then runs as root in the chroot in any case.
printf '[safe]\n\tdirectory = *\n' >"$work/.clone-config"
GIT_CONFIG_GLOBAL=$work/.clone-config git clone -q "$root" "$work/src"
rm "$work/.clone-config"
say "make test on $(chroot "$work" sh -c '. /etc/os-release; echo "$PRETTY_NAME"'), $jobs jobs"
tested=$SECONDS
status=0
chroot "$work" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  sh -c "cd /src && make test JOBS=$jobs" </dev/null || status=$?
say "make test took $((SECONDS - tested)) s, the whole run $((SECONDS - started)) s (status $status)"
exit $status
