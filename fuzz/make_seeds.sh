#!/usr/bin/env bash
# Makes the fuzz seeds of real size with the project's own tools, so that the repository holds
# recipes instead of megabytes: a 1 MB full dump of the largest layout, dumps without the header of
# every kind, full disks as both kinds of writer leave them, their HFE images, documents of
# every kind of dump and the instruments the export writes. Each seed starts with the bytes its
# target reads first (see each *_fuzz.cpp).
#   fuzz/make_seeds.sh TOOLS SEEDS   TOOLS holds fz-dump-maker, fz-disk-maker and sonavel; the seeds
#                                    go to SEEDS/TARGET/
set -euo pipefail
tools=$1
seeds=$2
examples=$(cd "$(dirname "$0")/../examples" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$seeds"
mkdir -p "$seeds"

# bytes N...: the bytes N (decimal or 0x hex) on standard output.
bytes() {
  for byte in "$@"; do printf "\\x$(printf %02x "$byte")"; done
}

# put TARGET NAME: standard input becomes the seed NAME of TARGET.
put() {
  mkdir -p "$seeds/$1"
  cat >"$seeds/$1/$2"
}

# dump NAME: the dump the description on standard input gives, as $work/NAME.
dump() {
  "$tools/fz-dump-maker" - "$work/$1"
}

# The header, at offset 1000 of the first block.
header_of() {
  head -c 1016 "$1" | tail -c 16
}

# The description of a full dump of 8 banks and 64 voices (the largest layout) with 976 sample
# blocks, 1,024,000 bytes in all: each voice plays 7,808 samples of its own, a saw or a sine at one
# of the three rates, with a loop over its second half; each bank splits the keyboard over 8 voices.
library() {
  printf 'kind full\nbanks 8\nvoices 64\n'
  local voice bank start
  for voice in $(seq 1 64); do
    start=$(((voice - 1) * 7808))
    echo "wave $start 7808 $([ $((voice % 2)) = 1 ] && echo saw || echo sine) $((40 + voice))"
    echo "voice $voice voiceName=\"VOICE $voice\" waveStart=$start waveEnd=$((start + 7807))" \
      "generatorStart=$start generatorEnd=$((start + 7807)) loopStart=$((start + 3904))" \
      "loopEnd=$((start + 7807)) loopTime=1023 lastLoop=0 lowKey=0 origKey=60 highKey=127" \
      "soundMode=471 rateCode=$((voice % 3)) dcaSustain=1 dcaEnd=1 dcaRate=120,40,30" \
      "dcaLevel=255,200,0"
  done
  for bank in $(seq 1 8); do
    echo "bank $bank bankName=\"BANK $bank\" areaCount=8" \
      "voiceIndex=$(seq -s, $(((bank - 1) * 8)) $((bank * 8 - 1)))" \
      "lowKey=0,16,32,48,64,80,96,112 highKey=15,31,47,63,79,95,111,127" \
      "origKey=8,24,40,56,72,88,104,120 maxT=127,127,127,127,127,127,127,127" \
      "minT=1,1,1,1,1,1,1,1"
  done
}

# The header of a dump as the sampler writes it: the magic words, version, kind and bank count
# cleared, the sample blocks counted at offset 1012 (SAMPLES).
sampler_header() {
  echo "header magic1=0 magic2=0 version=0 kind=0 bankCount=0 openCount=$1"
}

library | dump FULL.FZF
{ library; sampler_header 976; } | dump HEADLESS.FZF
# The examples without the header: the sample blocks are those their descriptions ask for.
for example in BANK VOICE EFFECT; do
  description=$examples/$example.txt
  samples=$(sed -n 's/^pcm \([0-9]*\).*/\1/p' "$description")
  { cat "$description"; sampler_header "${samples:-0}"; } | dump "HEADLESS-$example"
done

# The dump loader and the export: the first byte picks the name (fuzz_dump_name: 0 .FZF, 2 .FZB,
# 3 .FZV, 4 .FZE, 5 .fzv; bit 7 a file named at start-up for the loader).
for target in dump-loader export; do
  { bytes 0x80; cat "$work/FULL.FZF"; } | put $target full-1mb
  { bytes 0x00; cat "$work/HEADLESS.FZF"; } | put $target headless-full-1mb
  { bytes 0x02; cat "$work/HEADLESS-BANK"; } | put $target headless-bank
  { bytes 0x83; cat "$work/HEADLESS-VOICE"; } | put $target headless-voice
  { bytes 0x05; cat "$work/HEADLESS-VOICE"; } | put $target headless-voice-lower-case
  { bytes 0x04; cat "$work/HEADLESS-EFFECT"; } | put $target headless-effect
done
# Headless detection: the first byte is the kind.
{ bytes 0; cat "$work/HEADLESS.FZF"; } | put headless-dump full-1mb
{ bytes 1; cat "$work/HEADLESS-VOICE"; } | put headless-dump voice
{ bytes 2; cat "$work/HEADLESS-BANK"; } | put headless-dump bank
{ bytes 3; cat "$work/HEADLESS-EFFECT"; } | put headless-dump effect

# The listing drivers on the largest layout (the first byte: the driver, 0x10 wide), and -L of the
# whole file (0x40: .FZF, 0x08 -C, 0x10 -W, 0x20 a listing name).
head -c 25600 "$work/FULL.FZF" >"$work/IMAGE"
for driver in 0 1 2 3 4 0x10; do
  { bytes $driver; cat "$work/IMAGE"; } | put listing-drivers largest-$driver
done
for option in 0x40 0x58 0x60 0x42 0x43; do
  { bytes $option; cat "$work/FULL.FZF"; } | put listing-drivers list-option-$option
done
{ bytes 0x40; cat "$work/HEADLESS.FZF"; } | put listing-drivers list-option-headless

# Full disks: the 1 MB dump and the examples, written head first with their headers, and content
# only without them. The first byte picks the name (bits 0-1), the pick (bits 2-3: none, :N, :NAME,
# typed name) and the reader (bits 4-5: disk layer, loader, listing); the second the file.
cp "$examples"/BANK.FZB "$examples"/VOICE.FZV "$examples"/EFFECT.FZE "$work"
(cd "$work" && "$tools/fz-disk-maker" HEAD.IMG FULL.FZF BANK.FZB VOICE.FZV EFFECT.FZE &&
  "$tools/fz-disk-maker" -content-only -headless CONTENT.IMG FULL.FZF BANK.FZB VOICE.FZV \
    EFFECT.FZE)
for disk in HEAD CONTENT; do
  for choice in "0x00 0" "0x14 1" "0x29 2" "0x0C 3" "0x12 1" "0x20 0" "0x26 0"; do
    read -r pick number <<<"$choice"
    { bytes $pick $number; cat "$work/$disk.IMG"; } | put disk-image "$disk-$pick-$number"
  done
done
# Their HFE images, one with two spoilt sectors.
(cd "$work" && "$tools/fz-disk-maker" HEAD.HFE FULL.FZF BANK.FZB VOICE.FZV EFFECT.FZE &&
  "$tools/fz-disk-maker" -content-only -headless -damage 40 -damage 700 CONTENT.HFE FULL.FZF \
    BANK.FZB VOICE.FZV EFFECT.FZE)
put hfe-decode head-first <"$work/HEAD.HFE"
put hfe-decode content-only-damaged <"$work/CONTENT.HFE"
{ bytes 0x82 0; cat "$work/HEAD.HFE"; } | put disk-image hfe

# Documents of every kind with the header of their dump, the largest layout's among them, and
# brackets nested far deeper than any document.
for dump in "$work/FULL.FZF" "$examples/DEMO.FZF" "$examples/BANK.FZB" "$examples/VOICE.FZV" \
  "$examples/EFFECT.FZE"; do
  { header_of "$dump"; (cd "$work" && "$tools/sonavel" --json "$dump"); } |
    put text-form-reader "$(basename "$dump").json"
done
{ header_of "$work/FULL.FZF"; head -c 100000 /dev/zero | tr '\0' '['; } |
  put text-form-reader nested-100000

# The SFZ reader: the instruments the export writes of the largest layout and of the demo dump.
cp "$examples"/DEMO.FZF "$work"
(cd "$work" && "$tools/sonavel" -X FULL.FZF >/dev/null && "$tools/sonavel" -X DEMO.FZF >/dev/null)
for instrument in "$work"/FULL-samples/*.sfz "$work"/DEMO-samples/*.sfz; do
  put sfz-reader "$(basename "$(dirname "$instrument")")-$(basename "$instrument" | tr ' ' _)" \
    <"$instrument"
done
