#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The two packages of the Windows program under Wine, each in a fresh prefix:
#  - the zip, unpacked into a folder whose path has spaces and Cyrillic
#    letters, holds the licences and exactly the DLLs the program loads, and
#    the program starts from it and ends with Esc;
#  - the installer, run silently (/S) without administrator rights, puts the
#    program into the user's folder with a Start-menu entry and an entry in
#    "Apps and features"; the program starts from the entry's shortcut; the
#    uninstaller takes away every file and the registry key.
#   usage: tests/windows/run-packages.sh <build/windows/packages> <version>
set -uo pipefail
packages=${1:?usage: run-packages.sh <packages folder> <version>}
version=${2:?usage: run-packages.sh <packages folder> <version>}
here=$(cd "$(dirname "$0")" && pwd)
name=windows-packages
source "$here/wine.sh"
need Xvfb xdpyinfo xdotool xprop import convert wine python3
base=kramelit-$version-windows-x64
zip=$packages/$base.zip
setup=$packages/$base-setup.exe
[[ -f $zip && -f $setup ]] || fail "no $base.zip and $base-setup.exe in $packages (make windows)"

# ---- the zip
start_wine_session
place="$workdir/prefix/drive_c/users/Учитель/Мои программы/Крамелит 1.0"
mkdir -p "$place"
(cd "$place" && cmake -E tar xf "$zip") || fail "the zip does not unpack"
folder="$place/Kramelit"
[[ -f $folder/kramelit.exe ]] || fail "the zip holds no Kramelit/kramelit.exe"
for licence in GPL-3.0-or-later.txt Qt/LGPL-3.0-only.txt Qt/GPL-3.0-only.txt giflib/COPYING \
  MinGW/gcc-runtime-libstdc++-libgcc.txt MinGW/mingw-w64-winpthreads.txt \
  Qt/3rdparty/zlib Qt/3rdparty/libpng Qt/3rdparty/freetype Qt/3rdparty/harfbuzz-ng \
  Qt/3rdparty/pcre2 Qt/3rdparty/double-conversion; do
  [[ -e $folder/licenses/$licence ]] || fail "the zip lacks the licence licenses/$licence"
done
# The program's files, as a school copies them: kept here by hand, apart
# from the build's install rules, so that a file those rules leave out (the
# style plugin, without which Qt silently draws another style) is missed.
expected_files="Qt6Core.dll
Qt6Gui.dll
Qt6Widgets.dll
kramelit.exe
kramelit.ico
libgcc_s_seh-1.dll
libstdc++-6.dll
libwinpthread-1.dll
platforms/qwindows.dll
styles/qwindowsvistastyle.dll"
files=$(cd "$folder" && find . -type f -not -path './licenses/*' | sed 's|^\./||' | LC_ALL=C sort)
if [[ $files != "$expected_files" ]]; then
  diff <(echo "$expected_files") <(echo "$files") >&2
  fail "the zip's program files (>) are not the expected ones (<)"
fi
if (cd "$folder" && find . | grep -E '(^|/)(usr|share|bin|lib)(/|$)'); then
  fail "the zip holds Linux paths (above)"
fi
# Every DLL Wine loads from the folder, and every DLL in the folder loaded.
export WINEDEBUG=+loaddll
start_program "$folder/kramelit.exe"
check_window
close_with_escape
export WINEDEBUG=-all
loaded=$(grep -o 'Loaded L"[^"]*"' "$workdir/app.log" | sed 's/^Loaded L"//; s/"$//' |
  grep -i 'Kramelit\\\\.*\.dll$' | sed 's/.*Kramelit\\\\//; s/\\\\/\//g' | tr 'A-Z' 'a-z' | sort -u)
present=$(cd "$folder" && find . -iname '*.dll' | sed 's|^\./||' | tr 'A-Z' 'a-z' | sort -u)
if [[ $loaded != "$present" ]]; then
  diff <(echo "$present") <(echo "$loaded") >&2
  fail "the DLLs in the zip (<) are not the ones the program loads (>)"
fi
if grep -E 'err:module|not found' "$workdir/app.log" >&2; then fail "a DLL was not found"; fi
echo "$name: the zip runs from '$folder' and loads exactly its $(echo "$present" | wc -l) DLLs"
wineserver -k
prefix_unused() { ! pgrep -u "$(id -u)" -f "$workdir/prefix" >/dev/null; }
wait_until 20 prefix_unused || true
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
rm -rf "$workdir/prefix"

# ---- the installer
start_wine_session
drive=$WINEPREFIX/drive_c
snapshot() { (cd "$drive" && find . -path ./windows -prune -o -path './users/*/Temp' -prune -o -print | sort); }
snapshot >"$workdir/before"
wine "$setup" /S >"$workdir/setup.log" 2>&1 || fail "the installer failed: $(cat "$workdir/setup.log")"
wine_settles 120 "the installer"
user=$(wine cmd /c 'echo %USERNAME%' 2>/dev/null | tr -d '\r')
appdata=$drive/users/$user/AppData
installed=$appdata/Local/Programs/Kramelit
[[ -f $installed/kramelit.exe ]] || fail "nothing installed in $installed"
(cd "$installed" && find . -type f | sed 's|^\./||' | sort) >"$workdir/installed"
(cd "$packages/stage/Kramelit" && find . -type f | sed 's|^\./||' | sort; echo uninstall.exe) |
  sort >"$workdir/expected"
diff "$workdir/expected" "$workdir/installed" >&2 || fail "the installed files are not the portable folder's"
link="$appdata/Roaming/Microsoft/Windows/Start Menu/Programs/Крамелит.lnk"
[[ -f $link ]] || fail "no Start-menu entry Крамелит.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kramelit'
# Exported as a .reg file (UTF-16): the console would show "?" for Cyrillic.
wine reg export "$key" "$(winepath -w "$workdir/entry.reg")" >/dev/null 2>&1 ||
  fail "no Apps-and-features entry $key"
entry=$(iconv -f UTF-16 -t UTF-8 "$workdir/entry.reg" | tr -d '\r')
for want in '"DisplayName"="Крамелит"' "\"DisplayVersion\"=\"$version\"" \
  '"Publisher"="Крамелит developers"' '"UninstallString"=' '"DisplayIcon"='; do
  [[ $entry == *"$want"* ]] || fail "the Apps-and-features entry lacks '$want': $entry"
done
# The program from the Start-menu entry: the shell resolves the shortcut.
(exec wine start /wait "$(winepath -w "$link")") >"$workdir/app.log" 2>&1 &
app_pid=$!
track "$app_pid"
window=$(find_window 60) || fail "the Start-menu entry started no window"
check_window
close_with_escape
echo "$name: installed silently into $installed, started from the Start menu"
# Once the program's process is gone for good (the Wine server ends with
# the session's last program), the uninstaller; it copies itself aside and
# runs from there, and wineserver -w waits for that copy too.
wine_settles 60 "the program from the Start menu"
wine "$installed/uninstall.exe" /S >"$workdir/uninstall.log" 2>&1
wine_settles 120 "the uninstaller"
[[ -e $installed ]] && { cat "$workdir/uninstall.log" >&2; ls -la "$installed" >&2; fail "the uninstaller left $(cd "$installed" && find . | head)"; }
[[ -e $link ]] && fail "the uninstaller left the Start-menu entry"
wine reg query "$key" >/dev/null 2>&1 && fail "the uninstaller left the registry key $key"
grep -i -n 'kramelit' "$WINEPREFIX/user.reg" "$WINEPREFIX/system.reg" >&2 &&
  fail "the registry still names the program (above)"
snapshot >"$workdir/after"
diff "$workdir/before" "$workdir/after" >&2 || fail "files are left after the uninstaller (above)"
echo "$name: PASS (the uninstaller left no file and no key)"
