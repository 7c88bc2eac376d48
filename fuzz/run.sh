#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them.
#   fuzz/run.sh [SECONDS [TARGET...]]   each target SECONDS long (default 600), all targets unless
#                                       named; the targets run side by side, up to 8 at once
#   fuzz/run.sh --regress               each target once over its corpus, as CI does before a short run
# Inputs a run finds go to build/fuzz/found/TARGET, crashes and hangs to build/fuzz/artifacts/; keep
# every input that found a fault in fuzz/corpus/TARGET once it is mended.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
dir=$root/build/fuzz
jobs=$(($(nproc) < 8 ? $(nproc) : 8))
CXX=clang++ cmake -S fuzz -B "$dir" -DSONAVEL_WERROR=ON >/dev/null
cmake --build "$dir" -j"$jobs" >/dev/null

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

# The targets run the program in scratch folders of their own under TMPDIR; they go when done.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch
export ASAN_OPTIONS=detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}
# Leaks are not looked for: a run that ends inside a menu or a prompt (the script used up) leaves
# what the real program would have freed on its way out.
options=(-detect_leaks=0 -timeout=10 "-artifact_prefix=$dir/artifacts/")
mkdir -p "$dir/artifacts"

# One target, its output in $scratch/TARGET.log.
run_target() {
  local target=$1 program=$dir/$1-fuzz seeds=$root/fuzz/corpus/$1
  mkdir -p "$scratch/$target"
  if [ "$regress" = 1 ]; then
    TMPDIR=$scratch/$target "$program" "${options[@]}" "$seeds"/*
  else
    mkdir -p "$dir/found/$target"
    TMPDIR=$scratch/$target "$program" "${options[@]}" -max_total_time="$seconds" \
      -print_final_stats=1 "$dir/found/$target" "$seeds"
  fi >"$scratch/$target.log" 2>&1
}

failed=0
for ((first = 0; first < ${#targets[@]}; first += jobs)); do
  batch=("${targets[@]:first:jobs}")
  pids=()
  for target in "${batch[@]}"; do
    run_target "$target" &
    pids+=($!)
  done
  for i in "${!batch[@]}"; do
    target=${batch[$i]}
    status=0
    wait "${pids[$i]}" || status=$?
    if [ "$regress" = 1 ]; then
      echo "== $target: $(ls "$root/fuzz/corpus/$target" | wc -l) corpus inputs"
    else
      echo "== $target: $seconds s, $(grep -h '^stat::number_of_executed_units' \
        "$scratch/$target.log" | awk '{print $2}') runs"
    fi
    if [ "$status" != 0 ]; then
      grep -E -A40 '^==[0-9]+==( ERROR|ERROR)|runtime error|ALARM' "$scratch/$target.log" |
        head -60 || tail -40 "$scratch/$target.log"
      failed=1
    fi
  done
done
exit "$failed"
