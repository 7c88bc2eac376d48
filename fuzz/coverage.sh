#!/usr/bin/env bash
# Line coverage of each fuzz target over the source files it is there to reach: the targets built
# once more with clang's coverage mapping (build/fuzz-coverage), each input of the corpus run once,
# with --found also what fuzz/run.sh found (build/fuzz/found/TARGET).
#   fuzz/coverage.sh [--found] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
dir=$root/build/fuzz-coverage
found=0
if [ "${1:-}" = --found ]; then
  found=1
  shift
fi
CXX=clang++ cmake -S fuzz -B "$dir" -DSONAVEL_FUZZ_COVERAGE=ON >/dev/null
cmake --build "$dir" -j4 >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$dir"/*-fuzz; do targets+=("$(basename "$program" -fuzz)"); done
fi

# The source files each target is there to reach, under src/.
declare -A reaches=(
  [command-line]="cmdline/*.cpp shell/start_options.cpp"
  [disk-image]="disk/disk_image.cpp disk/fz_disk.cpp disk/head_counters.cpp disk/disk_listing.cpp
                data/disk_dump.cpp shell/disk_input.cpp commands/headless_listing.cpp"
  [dump-loader]="core/dump_reader.cpp core/headless_dump.cpp data/dump_loader.cpp"
  [export]="export/*.cpp"
  [headless-dump]="core/headless_dump.cpp"
  [hfe-decode]="disk/hfe_image.cpp disk/mfm.cpp disk/fz_disk.cpp"
  [listing-drivers]="shell/listing_drivers.cpp core/listing_file.cpp
                     core/bank_listing.cpp core/voice_listing.cpp core/effect_listing.cpp
                     commands/headless_listing.cpp"
  [mpu-input]="mpu/*.cpp core/fz_block_exchange.cpp core/fz_download.cpp core/fz_upload.cpp
               core/fz_messages.cpp transfer/*.cpp"
  [paged-editing]="display/*.cpp edit/*.cpp shell/bank_paging.cpp shell/voice_paging.cpp"
  [prompts-menus]="prompts/*.cpp ui/menu.cpp"
  [sfz-reader]="sounds/sfz_instrument_reader.cpp sounds/sfz_text.cpp sounds/note_names.cpp"
  [text-form-reader]="textform/text_form_reader.cpp textform/text_form_parser.cpp
                      textform/text_form_fields.cpp textform/text_form_values.cpp"
)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch
for target in "${targets[@]}"; do
  corpora=("$root/fuzz/corpus/$target")
  [ ! -d "$dir/seeds/$target" ] || corpora+=("$dir/seeds/$target")
  [ "$found" = 0 ] || [ ! -d "$root/build/fuzz/found/$target" ] ||
    corpora+=("$root/build/fuzz/found/$target")
  LLVM_PROFILE_FILE=$scratch/$target.profraw "$dir/$target-fuzz" -runs=0 -max_len=5000000 \
    -timeout=60 "${corpora[@]}" >"$scratch/$target.log" 2>&1
  llvm-profdata merge -sparse "$scratch/$target.profraw" -o "$scratch/$target.profdata"
  files=()
  for pattern in ${reaches[$target]:-}; do
    for file in "$root"/src/$pattern; do [ ! -f "$file" ] || files+=("$file"); done
  done
  if [ ${#files[@]} -eq 0 ]; then
    echo "fuzz/coverage.sh: no file of ${reaches[$target]:-its list} for $target" >&2
    exit 2
  fi
  llvm-cov report "$dir/$target-fuzz" -instr-profile="$scratch/$target.profdata" "${files[@]}" |
    awk -v target="$target" '/^TOTAL/ {printf "%-17s %7s: %4d of %4d lines\n", target, $10, $8 - $9, $8}'
done
