#!/bin/sh
# Builds the Debian package from the build tree into a scratch directory,
# checks it with lintian (when installed), unpacks it into a temporary root
# with dpkg -x and runs the program from there.
# Usage: package_test.sh <cpack> <build directory> <version> <source directory>
# Exits 77 (skipped) when the Debian packaging tools are missing.
set -eu
cpack=$1
build=$2
version=$3
source=$4

for tool in dpkg dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is missing (tools/install-deps installs dpkg-dev)"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/cascadix-package.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack could not build the package"
fi
set -- "$work"/out/*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then fail "expected one .deb, found: $*"; fi
deb=$1
echo "package: $(basename "$deb")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = cascadix ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
# Worked out by dpkg-shlibdeps from the binary: the C and C++ runtimes, with versions.
depends=$(field Depends)
echo "Depends: $depends"
case "$depends" in *"libc6 (>= "*) ;; *) fail "Depends lacks a versioned libc6" ;; esac
case "$depends" in *"libstdc++6 (>= "*) ;; *) fail "Depends lacks a versioned libstdc++6" ;; esac

# Exactly the program, its papers and its manual page, nothing from the build
# or the tests.
files=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $NF }' | sort | tr '\n' ' ')
[ "$files" = "./usr/bin/cascadix ./usr/share/doc/cascadix/changelog.gz ./usr/share/doc/cascadix/copyright ./usr/share/man/man1/cascadix.1.gz " ] ||
  fail "package holds: $files"

# Debian's own checks: no error; whatever else it says is shown.
if command -v lintian >/dev/null 2>&1; then
  if ! lintian --fail-on error --display-info "$deb" >"$work/lintian.log" 2>&1; then
    cat "$work/lintian.log" >&2
    fail "lintian reports errors"
  fi
  grep -v 'running with root privileges' "$work/lintian.log" | sed 's/^/lintian: /' || true
else
  echo "lintian is not installed: the package's Debian checks are skipped"
fi

root=$work/root
dpkg -x "$deb" "$root"
program=$root/usr/bin/cascadix
[ -x "$program" ] || fail "$program is not executable"

# From the unpacked root, without a terminal: nothing here may need one.
out=$("$program" --version </dev/null 2>"$work/errors") || fail "--version exited $?"
[ "$out" = "cascadix $version" ] || fail "--version printed '$out'"
[ ! -s "$work/errors" ] || fail "--version wrote to stderr: $(cat "$work/errors")"
"$program" --help </dev/null >"$work/help" || fail "--help exited $?"
head -n 1 "$work/help" | grep -qx 'usage: cascadix \[--lang LANG\] \[--help | --version\]' || fail "--help starts: $(head -n 1 "$work/help")"
status=0
"$program" --bogus </dev/null >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "a bad argument exited $status, not 2"

# The papers: the licence in the copyright file, word for word, and the
# changelog, compressed, with this version at its top.
doc=$root/usr/share/doc/cascadix
# The licence text is the paragraph after the second "License: Expat".
awk 'text; /^License: Expat$/ && ++seen == 2 { text = 1 }' "$doc/copyright" |
  sed 's/^ //; s/^\.$//' >"$work/licence"
cmp -s "$work/licence" "$source/LICENSE" || fail "the copyright file does not hold LICENSE"
head -n 3 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
  fail "the copyright file is not in the machine-readable format"
gzip -dc "$doc/changelog.gz" | head -n 1 | grep -q "^cascadix ($version) " ||
  fail "changelog.gz starts: $(gzip -dc "$doc/changelog.gz" | head -n 1)"

# The manual page as packaged: compressed, and clean to groff when it is there.
gzip -t "$root/usr/share/man/man1/cascadix.1.gz" || fail "the manual page is not gzip data"
if command -v groff >/dev/null 2>&1; then
  warnings=$(gzip -dc "$root/usr/share/man/man1/cascadix.1.gz" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || fail "groff warns: $warnings"
fi
echo "ok: $out from $root/usr/bin"
