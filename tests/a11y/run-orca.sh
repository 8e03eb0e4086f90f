#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The drill worked from the keyboard with a real screen reader as a Russian
# pupil meets it: Debian's Orca with its default settings, in a ru_RU.UTF-8
# session (Orca's own words in Russian), on an Xvfb display of its own
# under openbox, in a D-Bus session of its own. Orca speaks through
# speech-dispatcher with Debian's default settings (its symbols read out as
# words, as a pupil hears them), whose output module here is
# speech-dispatcher's generic one set up to write each utterance to a file
# instead of sounding it; orca_session.py presses real keys with xdotool
# and reads that file.
#
#   run-orca.sh PROGRAM            what Orca says (orca_session.py)
#   run-orca.sh PROGRAM --braille  what Orca shows on a braille display that
#                                  BRLTTY drives, Orca's braille on as it is
#                                  by default (orca_braille.py)
#   run-orca.sh --page WEBDIR      the page built into WEBDIR, in Debian's
#                                  Chromium (orca_page_session.py)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
session=orca_session.py
if [[ $1 == --page ]]; then
  session=orca_page_session.py
  shift
fi
program=$1
[[ ${2:-} == --braille ]] && session=orca_braille.py

name=orca
source "$here/../support/desktop.sh"

need Xvfb openbox xdotool dbus-run-session orca speech-dispatcher localedef
if [[ $session == orca_page_session.py ]]; then need chromium node; fi
[[ -f /usr/share/i18n/locales/ru_RU ]] || fail "Debian's locale sources are missing ($need_hint)"
[[ -x /usr/lib/speech-dispatcher-modules/sd_generic ]] ||
  fail "speech-dispatcher's generic module is missing ($need_hint)"
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed ($need_hint)"
if [[ $session == orca_braille.py ]]; then
  need brltty brltty-trtxt
  "$python" -c 'import brlapi' 2>/dev/null || fail "python3-brlapi is not installed ($need_hint)"
fi

# One Orca session at a time on the machine: Orca gives up when another
# Orca of the same user is starting, whatever session it reads (checkouts
# and CI jobs share a machine). The lock goes when this script ends.
exec 9>"${TMPDIR:-/tmp}/kramelit-orca-test.lock"
flock -w 180 9 || fail "another Orca test held the lock for three minutes"

# KRAMELIT_ORCA_KEEP=1 keeps a copy of the run's folder (what Orca and
# speech-dispatcher wrote) for whoever chases a failure.
keep_workdir() {
  local kept
  kept=$(mktemp -d "${TMPDIR:-/tmp}/kramelit-orca.XXXXXX") &&
    cp -a "$workdir/." "$kept/" 2>/dev/null
  echo "orca: kept $kept"
}
[[ -n ${KRAMELIT_ORCA_KEEP:-} ]] && on_exit keep_workdir

# The Russian locale, generated as Debian's locales package generates it,
# into this run's folder: no root needed, and the machine's own locales are
# left as they are.
mkdir -p "$workdir/locale"
localedef -i ru_RU -f UTF-8 "$workdir/locale/ru_RU.UTF-8" >"$workdir/localedef.log" 2>&1 ||
  fail "localedef could not make ru_RU.UTF-8: $(tail -3 "$workdir/localedef.log")"
# This shell itself stays in its own locale; the session gets the new one.
russian=(LOCPATH="$workdir/locale" LANG=ru_RU.UTF-8 LANGUAGE=ru_RU:ru)
unset LC_ALL LC_MESSAGES LC_CTYPE
[[ $(env "${russian[@]}" locale charmap 2>/dev/null) == UTF-8 ]] ||
  fail "the generated ru_RU.UTF-8 does not load"

start_xvfb 1024x800

# A home of this run's own: Orca's settings (none: its defaults), the
# speech set-up and the runtime folder, with nothing of the user's desktop.
export HOME="$workdir/home" XDG_RUNTIME_DIR="$workdir/run" XDG_CONFIG_HOME="$workdir/home/.config"
export XDG_DATA_HOME="$workdir/home/.local/share" XDG_CACHE_HOME="$workdir/home/.cache"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/speech-dispatcher/modules"
chmod 700 "$XDG_RUNTIME_DIR"
spoken="$workdir/spoken.txt"
: >"$spoken"
# Debian's speech-dispatcher settings as installed (its symbol tables read
# "-" as "дефис" and ":" as "двоеточие"), with the log module in place of a
# voice and this run's own log folder.
cp -r /etc/speech-dispatcher/clients "$XDG_CONFIG_HOME/speech-dispatcher/" 2>/dev/null
grep -v -E '^[[:space:]]*(LogDir|AddModule|DefaultModule|AudioOutputMethod)[[:space:]]' \
  /etc/speech-dispatcher/speechd.conf >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
cat >>"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<CONF
AddModule "log" "sd_generic" "log.conf"
DefaultModule log
LogDir "$workdir/speechd-log"
Timeout 60
AudioOutputMethod "libao"
CONF
# The module's command gets each utterance as \$DATA, quoted for the shell
# by speech-dispatcher itself, in the character set of the language the
# speech is in; for a language not named here the module recodes it to one
# without Cyrillic, every letter a "?". Orca of Debian 13 under
# the C locale (C.UTF-8 too) names the language "c", Debian 12's "en".
cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/log.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' '\$DATA' >> $spoken"
GenericLanguage "ru" "ru" "utf-8"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "c" "en" "utf-8"
AddVoice "ru" "MALE1" "ru"
AddVoice "en" "MALE1" "en"
CONF
# libao's null device: the generic module opens an audio device that it
# never plays on.
echo "default_driver=null" >"$HOME/.libao"
mkdir -p "$workdir/speechd-log"

run_wm openbox --sm-disable

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0 GTK_MODULES=
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ACCESSIBILITY
env "${russian[@]}" dbus-run-session -- "$python" -B "$here/$session" "$program" "$spoken" "$workdir"
