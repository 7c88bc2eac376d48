#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them.
#   fuzz/run.sh [SECONDS [TARGET...]]   each target SECONDS long (default 600), all targets unless named
#   fuzz/run.sh --regress               each target once over its corpus, as CI does before a short run
# Inputs a run finds go to build/fuzz/found/TARGET, crashes and hangs to build/fuzz/artifacts/; keep
# every input that found a fault in fuzz/corpus/TARGET once it is mended.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
dir=$root/build/fuzz
CXX=clang++ cmake -S fuzz -B "$dir" >/dev/null
cmake --build "$dir" -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))" >/dev/null

regress=0
seconds=600
if [ "${1:-}" = --regress ]; then
  regress=1
  shift
elif [ $# -gt 0 ]; then
  seconds=$1
  shift
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$dir"/*-fuzz; do targets+=("$(basename "$program" -fuzz)"); done
fi

# The targets run the program in a scratch folder of their own under TMPDIR; it goes when done.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch
export ASAN_OPTIONS=detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}
# Leaks are not looked for: a run that ends inside a menu or a prompt (the script used up) leaves
# what the real program would have freed on its way out.
options=(-detect_leaks=0 -timeout=10 "-artifact_prefix=$dir/artifacts/")
mkdir -p "$dir/artifacts"
for target in "${targets[@]}"; do
  program=$dir/$target-fuzz
  seeds=$root/fuzz/corpus/$target
  if [ "$regress" = 1 ]; then
    echo "== $target: $(ls "$seeds" | wc -l) corpus inputs"
    "$program" "${options[@]}" "$seeds"/* >"$scratch/log" 2>&1 || { tail -40 "$scratch/log"; exit 1; }
  else
    echo "== $target: $seconds s"
    found=$dir/found/$target
    mkdir -p "$found"
    "$program" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 "$found" "$seeds" 2>&1 |
      grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY)' || true
    [ "${PIPESTATUS[0]}" = 0 ]
  fi
done
