#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The packages as an ordinary user builds and checks them, for where the
# tests run as root (CI does): a throwaway system user, made for this run
# and removed after it, copies the sources into a folder of his own, builds
# the program there under umask 0002 and runs the .deb's and the RPM's
# tests on that build. Whatever in them needs root, or the umask of root,
# fails here. Run by an ordinary user it has nothing to add, for then the
# package tests themselves ran as one: it says so and is skipped.
#   usage: tests/package/unprivileged.sh <source folder> <work folder> <app id> <icon sizes...>
# KRAMELIT_JOBS (or the number of processors) is the build's parallelism.
set -uo pipefail
usage="usage: unprivileged <source folder> <work folder> <app id> <icon sizes...>"
source=${1:?$usage}
work=${2:?$usage}
id=${3:?$usage}
shift 3
[[ $# -gt 0 ]] || { echo "$usage" >&2; exit 2; }
if [[ $(id -u) -ne 0 ]]; then
  echo "unprivileged: running as $(id -un) already, whose package tests are these; skipped"
  exit 77
fi
jobs=${KRAMELIT_JOBS:-$(nproc)}
for tool in git tar useradd userdel setpriv; do
  command -v "$tool" >/dev/null || { echo "unprivileged: $tool is missing" >&2; exit 1; }
done
rm -rf "$work"
mkdir -p "$work"
# The user's own folder is outside the build tree, whose parents (a root's
# home, say) he may not be let through.
home=$(mktemp -d /tmp/kramelit-unprivileged.XXXXXX)
user=kramelit-ci-$$
cleanup() {
  userdel "$user" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT
useradd --system --user-group --no-create-home --home-dir "$home" --shell /usr/sbin/nologin "$user" ||
  { echo "unprivileged: cannot add the user $user"; exit 1; }
(cd "$source" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -) |
  tar -xf - -C "$home" || { echo "unprivileged: cannot copy the sources"; exit 1; }
chown -R "$user:$user" "$home"
chmod 755 "$home"
echo "unprivileged: as $user (uid $(id -u "$user")), umask 0002, in $home"
# as_user <command...>: the command as that user, with a clean environment
# (but for the name of the title bar's plugin, which the package checks list
# where the build has it).
as_user() {
  setpriv --reuid="$user" --regid="$user" --init-groups --inh-caps=-all \
    env -i HOME="$home" PATH="$PATH" LANG=C.UTF-8 TZ=UTC \
    ${KRAMELIT_TITLE_BAR_FILE:+KRAMELIT_TITLE_BAR_FILE="$KRAMELIT_TITLE_BAR_FILE"} bash -c 'umask 0002 && cd "$HOME" && "$@"' as-user "$@"
}
failures=0
step() {
  local name=$1
  shift
  if as_user "$@" >"$home/$name.log" 2>&1; then
    echo "unprivileged: $name: passed"
  else
    tail -n 60 "$home/$name.log"
    echo "unprivileged: FAIL: $name"
    failures=$((failures + 1))
  fi
  cp "$home/$name.log" "$work/"
}
step configure cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
((failures == 0)) && step build cmake --build build/release -j "$jobs"
if ((failures == 0)); then
  step deb-lintian tests/package/deb-lintian.sh "$home/build/release" "$home/out/deb" "$id" "$@"
  step rpm-check tests/package/rpm-check.sh "$home/build/release" "$home/out/rpm" "$home/out/deb" \
    "$home/packaging/rpmlintrc" "$id" "$@"
fi
((failures == 0)) && echo "unprivileged: an ordinary user builds both packages and they pass their tests"
((failures == 0))
