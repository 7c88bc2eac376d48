#!/usr/bin/env bash
# Installs from a build folder (default build/plain) with DESTDIR and a prefix of its own, then builds
# the Debian package there, checks it with dpkg (and lintian when installed), unpacks it into a
# scratch root and runs what it installed: sonavel --version against the package's version, a
# listing and an export of an installed demo dump, a build from the export's instruments, man -l on every installed page and the bash
# completion.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/plain}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "package test: $*" >&2
  exit 1
}

echo "== install with DESTDIR and a prefix =="
DESTDIR="$scratch/destdir" cmake --install "$build" --prefix /opt/sonavel >/dev/null
for file in bin/sonavel bin/fz-sim bin/fz-dump-maker lib/sonavel/modules/sonavel-wav.so \
  lib/sonavel/modules/sonavel-sounds.so share/man/man1/sonavel.1.gz \
  share/man/man1/fz-sim.1.gz share/bash-completion/completions/sonavel \
  share/doc/sonavel/examples/DEMO.FZF; do
  [ -e "$scratch/destdir/opt/sonavel/$file" ] || fail "cmake --install left out $file"
done
[ ! -e "$scratch/destdir/opt/sonavel/bin/term-probe" ] || fail "term-probe was installed"

echo "== Debian package =="
deb=$(cd "$build" && cpack -G DEB 2>&1 | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p')
[ -f "$deb" ] || fail "cpack made no package"
[ "$(dpkg-deb -f "$deb" Package)" = sonavel ] || fail "the package is not named sonavel"
version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libasound2 libncursesw6 libsndfile1 libsoxr0 libstdc++6; do
  [[ $depends == *"$library "* ]] || fail "Depends lacks $library: $depends"
done
echo "$(basename "$deb"): Depends: $depends"
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" 2>&1 | grep -v 'root privileges' || true
  lintian --fail-on error,warning "$deb" >/dev/null 2>&1 ||
    fail "lintian found faults"
fi

root="$scratch/root"
dpkg -x "$deb" "$root"
cmp -s "$root/usr/share/doc/sonavel/copyright" packaging/copyright ||
  fail "the package lacks its copyright file"
bin="$root/usr/bin"
[ "$("$bin/sonavel" --version </dev/null)" = "Sonavel Version $version." ] ||
  fail "sonavel --version does not name the package's version $version"
examples="$scratch/examples"
cp -r "$root/usr/share/doc/sonavel/examples" "$examples"
"$bin/sonavel" -L "$examples/DEMO.FZF" </dev/null >/dev/null 2>&1
grep -q "End of Listing" "$examples/DEMO.fzl" || fail "the installed sonavel wrote no listing"
# The export loads the installed WAV encoder module, from the package and from the prefix install.
for installed in "$bin" "$scratch/destdir/opt/sonavel/bin"; do
  rm -rf "$examples/DEMO-samples"
  "$installed/sonavel" -X "$examples/DEMO.FZF" </dev/null >/dev/null ||
    fail "$installed/sonavel exported no samples"
  [ -s "$examples/DEMO-samples/Bank 1 GRAND SPLIT.sfz" ] || fail "$installed/sonavel wrote no instrument"
done
# The build loads the installed sound decoder module: the demo built again from its instruments.
"$bin/sonavel" --build "$examples/AGAIN.FZF" "$examples/DEMO-samples/"*.sfz </dev/null >/dev/null ||
  fail "the installed sonavel built no dump"
"$bin/sonavel" -L "$examples/AGAIN.FZF" </dev/null >/dev/null 2>&1
grep -q "End of Listing" "$examples/AGAIN.fzl" || fail "the built dump does not list"
"$bin/fz-sim" --help >/dev/null || fail "fz-sim --help failed"
for page in "$root"/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" | grep -q "^NAME" || fail "man -l $page shows no page"
done
completion="$root/usr/share/bash-completion/completions/sonavel"
offered=$(bash -c 'source "$1"; COMP_LINE="sonavel -T"; COMP_POINT=${#COMP_LINE}
  _sonavel "$2" "" sonavel; echo "${COMPREPLY[*]}"' _ "$completion" "$bin/sonavel")
[ "$offered" = "-Tb -Te -Tf -Tp -Tv" ] || fail "the completion offers '$offered' for -T"
echo "package test: passed (sonavel $version)"
