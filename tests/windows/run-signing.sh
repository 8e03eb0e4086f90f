#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Signing with a school's certificate, played by one the test makes: a
# self-signed code-signing certificate made with openssl, its key's password
# in a file, both in a folder whose path has spaces, Cyrillic letters and
# shell characters.
#  - the signing step on copies of the built program and installer: each
#    copy passes `osslsigncode verify` with that certificate as the only CA,
#    signed by the test's subject, and fails with another certificate as CA;
#  - a timestamp from a server of the test's own on the loopback, which
#    passes verify against the server's certificate;
#  - a wrong password and a missing password file: a status other than 0
#    and no signed file, not even one left from before;
#  - the build's packaging step with the certificate: the program is signed
#    before it is packed (the zip's copy and the installed copy carry the
#    signature), the installer is signed, installs silently under Wine, and
#    the installed program starts; a signing that fails, at the program or
#    at the installer, fails the step and leaves no package and no word of
#    signing.
#   usage: run-signing.sh <build/windows/packages> <version> <packaging/windows/sign>
#            <package.cmake> <packaging command...>
# The packaging command is the build's own, without its output folder, its
# signing settings and its script, which the test gives.
set -uo pipefail
packages=${1:?usage: run-signing.sh <packages> <version> <sign> <package.cmake> <command...>}
version=${2:?usage: run-signing.sh <packages> <version> <sign> <package.cmake> <command...>}
sign=${3:?usage: run-signing.sh <packages> <version> <sign> <package.cmake> <command...>}
package_cmake=${4:?usage: run-signing.sh <packages> <version> <sign> <package.cmake> <command...>}
shift 4
package=("$@")
here=$(cd "$(dirname "$0")" && pwd)
name=windows-signing
source "$here/wine.sh"
need openssl osslsigncode unzip python3 Xvfb xdpyinfo xdotool xprop import convert wine
((${#package[@]})) || fail "no packaging command"
base=kramelit-$version-windows-x64
exe=$packages/stage/Kramelit/kramelit.exe
setup=$packages/$base-setup.exe
[[ -f $exe && -f $setup ]] || fail "no Kramelit/kramelit.exe and $base-setup.exe in $packages (make windows)"

# ---- the certificates
# A command substitution or a ; in a path that reached a shell would run
# and leave the file `injected` behind.
keys="$workdir/Школа № 5 \$(touch injected) 'a;b' \`touch injected\`"
mkdir -p "$keys"
# The run's own subject, so that a signature by any other key is told apart.
subject="/CN=Kramelit signing test $$-$RANDOM/O=Kramelit tests"
certificate() {  # certificate SUBJECT STEM: a self-signed code-signing certificate and its key
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "$1" \
    -addext "basicConstraints=critical,CA:FALSE" -addext "keyUsage=critical,digitalSignature" \
    -addext "extendedKeyUsage=codeSigning" -keyout "$2.key" -out "$2.pem" 2>>"$workdir/openssl.log"
}
certificate "$subject" "$keys/school" || fail "openssl made no certificate: $(cat "$workdir/openssl.log")"
certificate "/CN=Someone else/O=Kramelit tests" "$keys/other" || fail "openssl made no second certificate"
password_file="$keys/password; \$HOME"
printf '%s\n' 'correct horse $(id) "battery"' >"$password_file"
wrong_password="$keys/wrong password"
printf '%s\n' 'not the password' >"$wrong_password"
pfx="$keys/school & co.pfx"
openssl pkcs12 -export -in "$keys/school.pem" -inkey "$keys/school.key" -out "$pfx" \
  -passout "file:$password_file" 2>>"$workdir/openssl.log" || fail "openssl made no PKCS#12 file"
rm -f "$keys/school.key"

# verify FILE [OPTIONS]: FILE's signature passes against the test's
# certificate as the only CA, by the test's subject, and fails against the
# other certificate; OPTIONS go to osslsigncode verify. The report is kept
# in `report`.
report=""
verify() {
  report=$(osslsigncode verify -CAfile "$keys/school.pem" "${@:2}" -in "$1" 2>&1) ||
    fail "osslsigncode verify refuses $1: $report"
  [[ $report == *$'\nSignature verification: ok'* ]] || fail "no 'Signature verification: ok' for $1: $report"
  local signer
  signer=$(sed -n '/^Signer.s certificate:/,/Subject:/s/^[[:space:]]*Subject: //p' <<<"$report")
  [[ $signer == "$subject" ]] || fail "$1 is signed by '$signer', not '$subject'"
  osslsigncode verify -CAfile "$keys/other.pem" "${@:2}" -in "$1" >/dev/null 2>&1 &&
    fail "$1 passes verify against a certificate it was not signed with"
}

# ---- the signing step on copies
copies=$workdir/copies
mkdir -p "$copies"
cp "$exe" "$copies/kramelit.exe"
cp "$setup" "$copies/setup.exe"
osslsigncode verify -CAfile "$keys/school.pem" -in "$copies/kramelit.exe" >/dev/null 2>&1 &&
  fail "the unsigned program passes verify: the check below would tell nothing"
for file in kramelit setup; do
  seconds=$("$sign" --pfx "$pfx" --password-file "$password_file" --description Крамелит \
    "$copies/$file.exe" "$copies/$file.signed.exe") || fail "signing a copy of $file.exe failed"
  verify "$copies/$file.signed.exe"
  echo "$name: $file.exe signed in $seconds s and verified against the test's certificate"
done

# ---- a timestamp from a server of the test's own
tsa=$workdir/tsa
mkdir -p "$tsa"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Kramelit test timestamps" \
  -addext "basicConstraints=critical,CA:FALSE" -addext "keyUsage=critical,digitalSignature" \
  -addext "extendedKeyUsage=critical,timeStamping" -keyout "$tsa/tsa.key" -out "$tsa/tsa.pem" \
  2>>"$workdir/openssl.log" || fail "openssl made no timestamping certificate"
echo 01 >"$tsa/serial"
cat >"$tsa/tsa.cnf" <<EOF
[ tsa ]
default_tsa = test
[ test ]
serial = $tsa/serial
crypto_device = builtin
signer_cert = $tsa/tsa.pem
signer_key = $tsa/tsa.key
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256, sha384, sha512
accuracy = secs:1
ess_cert_id_alg = sha256
EOF
python3 "$here/timestamp_server.py" "$tsa/tsa.cnf" "$tsa/port" 2>"$tsa/server.log" &
track $!
wait_until 10 test -s "$tsa/port" || fail "the timestamp server did not start: $(cat "$tsa/server.log")"
url="http://127.0.0.1:$(cat "$tsa/port")/"
"$sign" --pfx "$pfx" --password-file "$password_file" --timestamp "$url" \
  "$copies/kramelit.exe" "$copies/stamped.exe" >/dev/null || fail "signing with a timestamp from $url failed"
verify "$copies/stamped.exe" -TSA-CAfile "$tsa/tsa.pem"
[[ $report == *$'\nTimestamp Server Signature verification: ok'* ]] ||
  fail "no verified timestamp in the signature: $report"
echo "$name: kramelit.exe signed with a timestamp from $url"

# A wrong password, and no password file, each over a signed file from before.
for password in "$wrong_password" "$keys/no such file"; do
  cp "$copies/kramelit.signed.exe" "$copies/again.exe"
  "$sign" --pfx "$pfx" --password-file "$password" "$copies/kramelit.exe" "$copies/again.exe" \
    >"$workdir/wrong.log" 2>&1
  status=$?
  ((status != 0)) || fail "signing with the password file '$password' succeeded"
  [[ -e $copies/again.exe ]] && fail "signing with '$password' failed but left $copies/again.exe"
  leftover=$(find "$copies" -name '.signing*')
  [[ -z $leftover ]] || fail "signing with '$password' left $leftover"
  grep -F -q 'correct horse' "$workdir/wrong.log" && fail "the password shows in the signing's messages"
done

# ---- the build's packaging step with the certificate
settings() {  # settings PASSWORD_FILE: the signing settings the build writes
  printf 'set(SIGN_PFX [=[%s]=])\nset(SIGN_PASSWORD_FILE [=[%s]=])\nset(SIGN_TIMESTAMP [=[]=])\n' \
    "$pfx" "$1" >"$workdir/signing.cmake"
}
signed=$workdir/signed
# A signing that fails at the program (a wrong password) or only at the
# installer (an osslsigncode that refuses installers, as a token pulled out
# halfway would) fails the step and leaves no package.
mkdir -p "$workdir/refusing"
printf '#!/bin/sh\nfor a; do case $a in *-setup*.exe) echo "refused: $a" >&2; exit 1;; esac; done\nexec %q "$@"\n' \
  "$(command -v osslsigncode)" >"$workdir/refusing/osslsigncode"
chmod +x "$workdir/refusing/osslsigncode"
for failure in "a wrong password" "a refused installer"; do
  if [[ $failure == "a wrong password" ]]; then
    settings "$wrong_password"
    path=$PATH
  else
    settings "$password_file"
    path=$workdir/refusing:$PATH
  fi
  PATH=$path "${package[@]}" -DOUT="$signed" -DSIGNING="$workdir/signing.cmake" -P "$package_cmake" \
    >"$workdir/package-failed.log" 2>&1 && fail "packaging with $failure succeeded"
  for left in "$base.zip" "$base-setup.exe" "$base-setup.unsigned.exe" signing.txt; do
    [[ -e $signed/$left ]] && fail "packaging with $failure failed but left $left"
  done
  grep -F -q 'correct horse' "$workdir/package-failed.log" && fail "the password shows in the build's messages"
done
[[ $(grep -c '^refused: ' "$workdir/package-failed.log") == 1 ]] ||
  fail "the refusing osslsigncode was not asked for the installer alone: $(cat "$workdir/package-failed.log")"
settings "$password_file"
"${package[@]}" -DOUT="$signed" -DSIGNING="$workdir/signing.cmake" -P "$package_cmake" \
  >"$workdir/package.log" 2>&1 || fail "packaging with the certificate failed: $(tail -5 "$workdir/package.log")"
[[ $(cat "$signed/signing.txt") == "signed with $pfx: "* ]] ||
  fail "the packaging step does not say it signed: $(cat "$signed/signing.txt")"
echo "$name: $(cat "$signed/signing.txt")"
[[ -e $signed/$base-setup.unsigned.exe ]] && fail "the unsigned installer is left beside the signed one"
verify "$signed/$base-setup.exe"
mkdir -p "$workdir/unzipped"
unzip -q "$signed/$base.zip" Kramelit/kramelit.exe -d "$workdir/unzipped" || fail "the signed zip holds no Kramelit/kramelit.exe"
verify "$workdir/unzipped/Kramelit/kramelit.exe"
echo "$name: the installer and the zip's program are signed by $subject"
[[ -e $workdir/injected || -e $packages/injected || -e $PWD/injected ]] && fail "a path reached a shell: 'injected' was made"

# ---- the signed installer under Wine
start_wine_session
wine "$signed/$base-setup.exe" /S >"$workdir/setup.log" 2>&1 || fail "the signed installer failed: $(cat "$workdir/setup.log")"
wine_settles 120 "the signed installer"
user=$(wine cmd /c 'echo %USERNAME%' 2>/dev/null | tr -d '\r')
installed=$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs/Kramelit
[[ -f $installed/kramelit.exe ]] || fail "the signed installer installed nothing in $installed"
verify "$installed/kramelit.exe"
start_program "$installed/kramelit.exe"
check_window
close_with_escape
echo "$name: PASS (the signed installer installs a signed program that starts under Wine)"
