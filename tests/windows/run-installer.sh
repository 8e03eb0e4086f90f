#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The installer as a school's administrator meets it, under Wine set to one
# Windows version or another:
#  - on Windows 7 and 8.1 it installs nothing: silently it ends with
#    ERROR_OLD_WIN_VERSION (1150), shown it says in the installer's language
#    what is needed and where the browser page is;
#  - on Windows 10, uninstalling while the program runs closes the program
#    (its window's close message) and removes everything; a program that
#    does not close stops the uninstaller, which then changes nothing and
#    ends with ERROR_BUSY (170);
#  - an older version, running, is closed and replaced: one entry in "Apps
#    and features", this version's, and none of the older one's files left;
#  - the portable folder's licenses/README.txt says what it runs on;
#  - the finish page's check box reads "Запустить Крамелит" (or "Run
#    Крамелит"), wide enough for it and with no focus frame over it.
# Screenshots of the refusal, the uninstaller's message and the finish pages
# are kept in <shots>.
#   usage: tests/windows/run-installer.sh <packages> <version> <kramelit-installer-probe.exe>
#          <shots> <kramelit.nsi>
set -uo pipefail
usage="usage: run-installer.sh <packages> <version> <probe.exe> <shots> <kramelit.nsi>"
packages=${1:?$usage}
version=${2:?$usage}
probe=${3:?$usage}
shots=${4:?$usage}
nsi=${5:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
name=windows-installer
source "$here/wine.sh"
packages=$(cd "$packages" && pwd) || fail "no folder $1"
need Xvfb xdotool import convert wine makensis
mkdir -p "$shots"
rm -f "$shots"/*.png
setup=$packages/kramelit-$version-windows-x64-setup.exe
[[ -f $setup ]] || fail "no $setup (make windows)"
# The portable folder says the same as the installer.
readme=$packages/stage/Kramelit/licenses/README.txt
grep -q "64-bit Windows 10, version 1809 or later, and on Windows 11" "$readme" &&
  grep -q "в браузере, на" "$readme" && grep -q "https://example.org/" "$readme" ||
  fail "licenses/README.txt does not say which Windows it needs and where the browser page is"
# Wine passes on the low byte of a Windows exit code.
exit_old_windows=$((1150 & 255))
exit_busy=170

start_wine_session
drive=$WINEPREFIX/drive_c
user=$(wine cmd /c 'echo %USERNAME%' 2>/dev/null | tr -d '\r')
installed=$drive/users/$user/AppData/Local/Programs/Kramelit
link="$drive/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Крамелит.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kramelit'
snapshot() { (cd "$drive" && find . -path ./windows -prune -o -path './users/*/Temp' -prune -o -print | sort); }
windows_version() { wine_reg 'HKEY_CURRENT_USER\Software\Wine' "\"Version\"=\"$1\""; }
# run_wine CMD...: runs it under Wine and waits for Wine to settle; the
# command's status is in `status`.
run_wine() {
  wine "$@" >>"$workdir/wine.log" 2>&1 </dev/null
  status=$?
  wine_settles 120 "$(basename "$1")"
}
installed_files() { (cd "$installed" && find . -type f | sed 's|^\./||' | sort); }
(cd "$packages/stage/Kramelit" && find . -type f | sed 's|^\./||'; echo uninstall.exe) | sort >"$workdir/expected"
# wait_window TITLE: the id of the visible window with exactly that title,
# in `found`. Compared here, by its UTF-8 name: xdotool's own match reads
# WM_NAME, which Wine writes in the locale's encoding, and the Russian
# locale the installer is started in need not be installed.
titled_exactly() {
  local w
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    [[ $(xdotool getwindowname "$w" 2>/dev/null) == "$1" ]] && { echo "$w"; return 0; }
  done
  return 1
}
found_titled() { found=$(titled_exactly "$wanted_title"); }
wait_window() {
  found=""
  wanted_title=$1
  wait_until 60 found_titled && return 0
  local w titles=""
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    titles+=" [$(xdotool getwindowname "$w" 2>/dev/null)]"
  done
  fail "no window titled $1 appeared; the windows shown:${titles:- none}"
}
press() { xdotool key "$1"; xdotool keyup "$1"; }

# ---- Windows 7 and 8.1: refused, nothing installed
snapshot >"$workdir/before"
for old in win7 win81; do
  windows_version "$old"
  run_wine "$setup" /S
  ((status == exit_old_windows)) ||
    fail "$old: the silent installer ended with $status, not $exit_old_windows (ERROR_OLD_WIN_VERSION)"
  snapshot >"$workdir/after"
  diff "$workdir/before" "$workdir/after" >&2 || fail "$old: the refused installer changed files (above)"
  wine reg query "$key" >/dev/null 2>&1 && fail "$old: the refused installer wrote $key"
  echo "$name: $old: refused silently with $status, nothing installed"
done
# Shown, in Russian and in English: one message, then the end.
for lang in ru_RU.UTF-8 en_US.UTF-8; do
  (LC_ALL=$lang exec wine "$setup") >>"$workdir/wine.log" 2>&1 &
  setup_pid=$!
  [[ $lang == ru* ]] && title="Установка Крамелит" || title="Крамелит Setup"
  wait_window "$title"
  sleep 1
  import -window root "$shots/refusal-${lang%%_*}.png"
  press Return
  wait "$setup_pid"
  status=$?
  ((status == exit_old_windows)) || fail "win81, $lang: the refusal ended with $status"
  wine_settles 60 "the refusal"
done
snapshot >"$workdir/after"
diff "$workdir/before" "$workdir/after" >&2 || fail "the refusal shown changed files (above)"
echo "$name: the refusal shown in Russian and English (shots/refusal-*.png), nothing installed"

# ---- Windows 10
windows_version win10
install() {
  run_wine "$setup" /S
  ((status == 0)) || fail "the installer ended with $status on win10"
  installed_files >"$workdir/installed"
  diff "$workdir/expected" "$workdir/installed" >&2 || fail "the installed files are not the portable folder's"
}
# start_installed: the installed program, its window waited for.
start_installed() {
  start_program "$installed/kramelit.exe"
}
# program_closed: the program ended (by the installer's close message) with 0.
program_closed() {
  wait_until 30 gone "$app_pid" || fail "the program still runs"
  wait "$app_pid"
  local code=$?
  app_pid=""
  ((code == 0)) || fail "the program, asked to close, ended with $code"
}
install
echo "$name: win10: installed silently"

# Uninstalling while the program runs: it is closed, then all goes.
start_installed
run_wine "$installed/uninstall.exe" /S
program_closed
[[ -e $installed ]] && fail "the uninstaller, with the program running, left $(cd "$installed" && find . | head -n 5)"
[[ -e $link ]] && fail "the uninstaller left the Start-menu entry"
wine reg query "$key" >/dev/null 2>&1 && fail "the uninstaller left $key"
echo "$name: the running program was closed by the uninstaller, which left nothing"

# A program that does not close: the uninstaller stops and changes nothing.
install
wine "$probe" stubborn >"$workdir/stubborn.log" 2>&1 &
stubborn_pid=$!
track "$stubborn_pid"
wait_window "Крамелит"
snapshot >"$workdir/before"
here_windows=$(winepath -w "$installed")
# Run in place (_?=), the uninstaller's own status is the command's; Wine
# does not settle while the stand-in runs.
wine "$installed/uninstall.exe" /S "_?=$here_windows" >>"$workdir/wine.log" 2>&1 </dev/null
status=$?
((status == exit_busy)) || fail "the uninstaller, with a program that does not close, ended with $status, not $exit_busy"
snapshot >"$workdir/after"
diff "$workdir/before" "$workdir/after" >&2 || fail "the stopped uninstaller changed files (above)"
wine reg query "$key" >/dev/null 2>&1 || fail "the stopped uninstaller removed $key"
# Shown, it says so (after its 10 s of waiting).
(LC_ALL=ru_RU.UTF-8 exec wine "$installed/uninstall.exe" "_?=$here_windows") >>"$workdir/wine.log" 2>&1 &
uninstall_pid=$!
# The message comes once the wait for the program is over.
wait_window "Удаление Крамелит"
sleep 1
import -window root "$shots/uninstall-refused-ru.png"
press Return
wait "$uninstall_pid"
status=$?
((status == exit_busy)) || fail "the uninstaller shown, with a program that does not close, ended with $status"
kill "$stubborn_pid" 2>/dev/null
wait "$stubborn_pid" 2>/dev/null
wine_settles 60 "the stand-in program"
snapshot >"$workdir/after"
diff "$workdir/before" "$workdir/after" >&2 || fail "the stopped uninstaller, shown, changed files (above)"
echo "$name: a program that does not close stopped the uninstaller ($status), nothing changed"
run_wine "$installed/uninstall.exe" /S
[[ -e $installed ]] && fail "the uninstaller left files once the program was gone"

# An older version, running, replaced. It is made here from this installer's
# own script, as version 0.9.0 with one file more, which this version lacks.
echo "an older version's file" >"$workdir/old-only.txt"
{ cat "$packages/files-install.nsh"; printf 'SetOutPath "$INSTDIR"\nFile "%s"\n' "$workdir/old-only.txt"; } >"$workdir/old-install.nsh"
{ printf 'Delete "$INSTDIR\\old-only.txt"\n'; cat "$packages/files-uninstall.nsh"; } >"$workdir/old-uninstall.nsh"
makensis -INPUTCHARSET UTF8 -V1 -DOUTFILE="$workdir/old-setup.exe" -DVERSION=0.9.0 \
  -DPUBLISHER="Крамелит developers" -DHOMEPAGE=https://example.org/ -DSTAGE="$packages/stage/Kramelit" \
  -DFILES_INSTALL="$workdir/old-install.nsh" -DFILES_UNINSTALL="$workdir/old-uninstall.nsh" "$nsi" >&2 ||
  fail "could not make the older installer"
run_wine "$workdir/old-setup.exe" /S
((status == 0)) || fail "the older installer ended with $status"
[[ -f $installed/old-only.txt ]] || fail "the older installer did not install its own file"
start_installed
run_wine "$setup" /S
((status == 0)) || fail "the installer over a running older version ended with $status"
program_closed
installed_files >"$workdir/installed"
diff "$workdir/expected" "$workdir/installed" >&2 || fail "after the upgrade the files are not this version's (above)"
wine reg export 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' "$(winepath -w "$workdir/apps.reg")" >/dev/null 2>&1
entries=$(iconv -f UTF-16 -t UTF-8 "$workdir/apps.reg" | tr -d '\r' | grep -c '^"DisplayName"="Крамелит"$')
((entries == 1)) || fail "after the upgrade \"Apps and features\" has $entries entries named Крамелит"
iconv -f UTF-16 -t UTF-8 "$workdir/apps.reg" | tr -d '\r' | grep -qx "\"DisplayVersion\"=\"$version\"" ||
  fail "after the upgrade the entry does not say version $version"
echo "$name: the running version 0.9.0 was closed and replaced: one entry, $version, no file of it left"
run_wine "$installed/uninstall.exe" /S

# finish_page_shown: the probe lists the check box `want` (into `boxes`).
finish_page_shown() {
  boxes=$(wine "$probe" checkboxes 2>/dev/null | tr -d "\r")
  [[ $boxes == *"$want"* ]]
}

# The finish page, in both languages: the installer shown, page by page.
for lang in ru_RU.UTF-8 en_US.UTF-8; do
  short=${lang%%_*}
  [[ $short == ru ]] && title="Установка Крамелит" want="Запустить Крамелит" ||
    { title="Крамелит Setup"; want="Run Крамелит"; }
  (LC_ALL=$lang exec wine "$setup") >>"$workdir/wine.log" 2>&1 &
  setup_pid=$!
  wait_window "$title"
  # Welcome, licence, folder: each page's default button goes on.
  for page in welcome licence folder; do
    sleep 2
    press Return
  done
  boxes=""
  wait_until 60 finish_page_shown ||
    fail "$short: no finish page with the check box '$want': $boxes"
  sleep 1
  import -window root "$shots/finish-$short.png"
  read -r width needed focus _ < <(grep -F "$want" <<<"$boxes")
  [[ $(grep -F "$want" <<<"$boxes" | cut -d' ' -f4-) == "$want" ]] || fail "$short: the check box reads '$boxes'"
  ((width >= needed)) || fail "$short: '$want' needs $needed pixels, its box is $width"
  [[ $focus == unfocused ]] || fail "$short: the check box has the focus, whose frame covers its text"
  echo "$name: $short: the finish page's '$want' has $width pixels for its $needed"
  # Finish: the program starts, and is closed again.
  press Return
  wait "$setup_pid"
  wait_window "Крамелит"
  xdotool windowfocus --sync "$found" 2>/dev/null
  press Escape
  wine_settles 60 "the program started from the finish page"
  run_wine "$installed/uninstall.exe" /S
done
echo "$name: PASS"
