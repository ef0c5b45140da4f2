#!/bin/sh
# The Windows zip as a user unpacks it: cascadix.exe, README-windows.txt and
# LICENSE.txt, in that order; both texts with CRLF at the end of every line
# (Notepad opens them on a double-click), and with the CRs taken out, the
# README and the licence of the source.
#   zip_test.sh CMAKE ZIP SOURCE_DIR
set -u
cmake=$1 zip=$2 source=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/cascadix-zip.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

members=$("$cmake" -E tar tf "$zip" | tr '\n' ' ')
[ "$members" = "cascadix.exe README-windows.txt LICENSE.txt " ] || fail "the members are: $members"
(cd "$work" && "$cmake" -E tar xf "$zip") || fail "the zip does not unpack"
cr=$(printf '\r')
for pair in "README-windows.txt doc/README-windows.txt" "LICENSE.txt LICENSE"; do
  shipped=${pair% *} original=${pair#* }
  [ -s "$work/$shipped" ] || { fail "$shipped is missing or empty"; continue; }
  lines=$(grep -c '' "$work/$shipped")
  crlf=$(grep -c "$cr\$" "$work/$shipped")
  [ "$lines" -eq "$crlf" ] || fail "$shipped: $((lines - crlf)) of its $lines lines end without CRLF"
  tr -d '\r' <"$work/$shipped" >"$work/shipped"
  tr -d '\r' <"$source/$original" >"$work/original"
  cmp -s "$work/shipped" "$work/original" || fail "$shipped is not $original"
done
[ "$failed" -eq 0 ] && echo "the zip holds the program, the README and LICENSE.txt, with CRLF"
exit "$failed"
