#!/usr/bin/env bash
# Cross-builds the layers and commands without a screen for Windows (MinGW-w64, build/windows),
# runs the tests of the core, the disk layer, the text form, the bank map and the command line
# under wine, and has sonavel.exe list, convert to and from JSON, diff and map every example and a
# disk image of them: its files, standard output, standard error and exit status must equal those
# of the Linux program byte for byte. Usage: scripts/windows-test.sh [LINUX_BUILD] (build/plain by default,
# built already).
set -euo pipefail
cd "$(dirname "$0")/.."
linux=$PWD/${1:-build/plain}
build=$PWD/build/windows
examples=$PWD/examples
jobs=${JOBS:-$(nproc)}
toolchain=()
[ -f "$build/CMakeCache.txt" ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake)
cmake -S . -B "$build" "${toolchain[@]}" -DSONAVEL_WERROR=ON >/dev/null
cmake --build "$build" -j"$jobs"

# A prefix of its own in the build folder, made on the first run: wineboot returns at once and
# goes on in the background, done when its server ends. Then one server kept for all runs (or the
# one a broken-off run left).
export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine makes the arguments wide by the locale's character set: UTF-8, as the program takes them.
export LC_ALL=C.UTF-8
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init >/dev/null 2>&1
  wineserver -w
fi
wineserver -p 2>/dev/null || true
trap 'wineserver -k' EXIT

echo "== tests (Windows build, under wine) =="
log=$build/tests.log
status=0
wine "$build/tests/sonavel_tests.exe" >"$log" 2>&1 || status=$?
# The summary, and why each skipped test was skipped.
tr -d '\r' <"$log" | awk '/: Skipped$/ { getline reason }
  /^\[  SKIPPED \] [A-Za-z].* \(/ { print "skipped " $4 ": " reason }
  /^\[  (PASSED|FAILED|SKIPPED) +\] [0-9]/ || /^\[==========\] [0-9]/'
if [ "$status" -ne 0 ]; then
  cat "$log"
  exit 1
fi

echo "== sonavel.exe against the Linux program =="
compare=$build/compare
rm -rf "$compare"
mkdir -p "$compare/linux" "$compare/windows"
(cd examples && cp DEMO.FZF BANK.FZB VOICE.FZV EFFECT.FZE "$compare/linux/")
"$linux/fz-disk-maker" "$compare/linux/DISK.IMG" examples/DEMO.FZF examples/BANK.FZB \
  examples/VOICE.FZV examples/EFFECT.FZE
"$linux/fz-disk-maker" "$compare/linux/DISK.HFE" examples/DEMO.FZF examples/BANK.FZB
cp examples/VOICE.FZV "$compare/linux/Klänge ✓.FZV" # a name outside ASCII
cp "$compare/linux/"* "$compare/windows/"
# Every area on MIDI channel 3 and every voice renamed, for --apply and --diff.
edit='walk(if type == "object" and has("midiChannel") then .midiChannel = 2 else . end) |
  (.voices[]?.name) |= "EDITED NAME "'

# Runs the steps in folder $1 with the program $3, started by $2: each step's standard output,
# standard error and exit status are kept as files beside what it wrote.
run_steps() {
  local folder=$1 runner=$2 program=$3 step=0
  cd "$folder"
  run() {
    step=$((step + 1))
    local status=0
    "$runner" "$program" "$@" >"step$step.out" 2>"step$step.err" || status=$?
    echo "$status $*" >"step$step.status"
  }
  for dump in DEMO.FZF BANK.FZB VOICE.FZV EFFECT.FZE; do
    name=${dump%.*}
    run -L "$dump"
    run -C -W "-L$name-CW" "$dump"
    run --json "$dump"
    run "--json=$name.json" "$dump"
    jq "$edit" "$name.json" >"$name-edited.json"
    run --apply "$name-edited.json" "$dump" --output "$name-NEW.${dump#*.}"
    cp "$dump" "$name-SAME.${dump#*.}"
    run --apply "$name-edited.json" "$name-SAME.${dump#*.}" # the dump is its own output
    run --diff "$dump" "$name-NEW.${dump#*.}"
    run --diff "$dump" "$dump"
    run --map "$dump"
  done
  run -L DISK.IMG
  run -L DISK.IMG:1
  run -L DISK.HFE:BANK
  run --json DISK.IMG:2
  run --diff DISK.IMG:1 DEMO.FZF
  run --map DISK.HFE:1
  run --json MISSING.FZF
  run --apply DEMO.json DISK.IMG:1
  run --json --map DEMO.FZF
  run --help
  run "-?" -X DEMO.FZF
  run -C --version --help
  run -L "Klänge ✓.FZV"
  run -L -TV VOICE # the extension the type gives
  run --diff voice.fzv VOICE-NEW.FZV # found in any case
  run --json bank.fzb
  run --json=Klänge.json "Klänge ✓.FZV"
  run --put MADE.IMG DEMO.FZF BANK.FZB:STRINGS --disk-name "MADE HERE"
  run --put MADE.IMG VOICE.FZV EFFECT.FZE
  run --put MADE.IMG VOICE.FZV # there already
  run --put MADE.IMG VOICE.FZV --force
  run --rename MADE.IMG:2 "GRAND PIANO"
  run --rename MADE.IMG:2 "KLÄNGE ✓" # bytes no name on the sampler holds, shown as glyphs
  run --put MADE.IMG "Klänge ✓.FZV:ÄRA"
  run --delete MADE.IMG:3
  run --extract MADE.IMG:DEMO # DEMO.FZF there already
  run --extract MADE.IMG:DEMO --force
  run --extract "MADE.IMG:GRAND PIANO" PIANO.FZB
  run --convert MADE.IMG MADE.HFE
  run -L MADE.HFE
  run --format EMPTY.HFE BLANK
  run --convert EMPTY.HFE EMPTY.IMG
  run --put DISK.IMG:1 DEMO.FZF
  run --json=DEMO.FZF DEMO.FZF # never over the dump, nor over another one
  run -LDEMO.FZF DEMO.FZF
  run --map=BANK.FZB DEMO.FZF
}
(run_steps "$compare/linux" env "$linux/sonavel")
(run_steps "$compare/windows" wine "$build/sonavel.exe")
if ! diff -r "$compare/linux" "$compare/windows"; then
  echo "sonavel.exe differs from the Linux program (above)" >&2
  exit 1
fi
echo "$(ls "$compare/linux" | wc -l) files of $(ls "$compare/linux"/*.status | wc -l) runs" \
  "equal byte for byte"

# What needs the screen or the export is refused with one line and status 1, and writes nothing.
cd "$compare/windows"
before=$(ls)
for args in "DEMO.FZF" "-X DEMO.FZF" "-L -D" "-D1" "--build OUT.FZV DEMO.FZF"; do
  status=0
  # shellcheck disable=SC2086 # the arguments are words
  wine "$build/sonavel.exe" $args >refused.out 2>refused.err || status=$?
  if [ "$status" -ne 1 ] || [ -s refused.out ] || [ "$(wc -l <refused.err)" -ne 1 ] ||
    ! grep -q "^sonavel: the full-screen program, the export, --build and the MIDI transfers are not yet built for Windows" \
      refused.err || [ "$(ls | grep -v '^refused\.')" != "$before" ]; then
    echo "sonavel.exe $args: status $status, $(cat refused.out refused.err)" >&2
    exit 1
  fi
done
rm refused.out refused.err
echo "the screen and the export refused plainly"

# Names with '\' and a drive (wine's Z: is /): what sonavel.exe writes of them, the temporary files
# in the named folder, equals what the Linux program wrote of plain names, and nothing else is left.
mkdir sub
cp "$examples/DEMO.FZF" sub/
drive="Z:${PWD//\//\\}"
windows_names() {
  wine "$build/sonavel.exe" -L "$drive\\sub\\DEMO.FZF"
  wine "$build/sonavel.exe" --apply DEMO-edited.json "sub\\DEMO.FZF" --output "sub\\NEW.FZF"
  wine "$build/sonavel.exe" "--json=sub\\DISK.json" "$drive\\DISK.IMG:1"
  wine "$build/sonavel.exe" --apply DEMO-edited.json "$drive\\sub\\DEMO.FZF" # its own output
}
# The listing names its input and output in its third and fourth lines.
mkdir ../linux/sub
cp "$examples/DEMO.FZF" ../linux/sub/
"$linux/sonavel" -L ../linux/sub/DEMO.FZF >/dev/null 2>&1
after_names() { sed 3,4d "$1"; }
if ! windows_names >names.out 2>&1 || [ "$(cd sub && echo *)" != "DEMO.FZF DEMO.fzl DISK.json NEW.FZF" ] ||
  ! cmp <(after_names sub/DEMO.fzl) <(after_names ../linux/sub/DEMO.fzl) ||
  ! cmp sub/NEW.FZF ../linux/DEMO-NEW.FZF ||
  ! cmp sub/DISK.json ../linux/DEMO.json || ! cmp sub/DEMO.FZF ../linux/DEMO-NEW.FZF; then
  cat names.out
  ls sub
  exit 1
fi
rm -r sub names.out
echo "names with backslashes and a drive written as plain ones"
