#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them.
#   fuzz/run.sh [SECONDS [TARGET...]]   each target SECONDS long (default 600), all targets unless
#                                       named; the targets run side by side, up to 8 at once
#   fuzz/run.sh --regress               each target once over its corpus, as CI does before a short run
# A target's corpus is fuzz/corpus/TARGET, the seeds of real size the build makes from the recipes in
# fuzz/make_seeds.sh (build/fuzz/seeds/TARGET) and what earlier runs found (build/fuzz/found/TARGET,
# where new inputs go). A target that crashes, hangs or leaks is reported and started again for the
# time it has left; its crash and hang inputs go to build/fuzz/artifacts/, its logs to
# build/fuzz/logs/. Keep every input that found a fault in fuzz/corpus/TARGET once it is mended.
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

# The longest input of each target: its real inputs at their largest. A dump is at most the 25
# parameter blocks and the 2048 sample blocks of a sampler's 2 MB memory; an HFE image of a disk
# takes 4,015,104 bytes; the document of the largest full dump 431,366.
dump_bytes=$(((25 + 2048) * 1024))
declare -A max_len=(
  [command-line]=4096                         # arguments
  [disk-image]=$((2 + 4194304))               # two choice bytes, a raw or HFE image
  [dump-loader]=$((1 + dump_bytes))           # a choice byte, the dump
  [export]=$((1 + dump_bytes))                # a choice byte, the dump
  [headless-dump]=$((1 + dump_bytes))         # the kind, the dump
  [hfe-decode]=4194304                        # the HFE image
  [listing-drivers]=$((1 + dump_bytes))       # a choice byte, the image or the dump
  [mpu-input]=65536                           # a choice byte, the card's bytes of a 25-block download
  [paged-editing]=$((1 + 4096 + 1 + 25600))   # a choice byte, keys, NUL, the image
  [prompts-menus]=$((2 + 4096))               # two choice bytes, keys
  [sfz-reader]=65536                          # an instrument of 64 regions with their comments
  [text-form-reader]=$((16 + 524288))         # the dump's header, the document
)
for target in "${targets[@]}"; do
  if [ ! -x "$dir/$target-fuzz" ] || [ -z "${max_len[$target]:-}" ]; then
    echo "fuzz/run.sh: no target $target, or no -max_len for it in fuzz/run.sh" >&2
    exit 2
  fi
done

# The targets run the program in scratch folders of their own under TMPDIR; they go when done.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch
logs=$dir/logs
rm -rf "$logs"
mkdir -p "$dir/artifacts" "$logs"
# Leaks are looked for, as in the sanitizer build of the tests.
options=(-timeout=10 "-artifact_prefix=$dir/artifacts/")
# Faults one target may meet before it is given up: a few are enough to mend first.
fault_limit=5

corpora_of() {
  echo "$root/fuzz/corpus/$1"
  [ ! -d "$dir/seeds/$1" ] || echo "$dir/seeds/$1"
}

# One target: its logs in $logs/TARGET.N.log, one a round; the rounds that ended on a fault listed
# in $logs/TARGET.faults.
run_target() {
  local target=$1 program=$dir/$1-fuzz
  local -a corpora
  mapfile -t corpora < <(corpora_of "$target")
  mkdir -p "$scratch/$target"
  : >"$logs/$target.faults"
  if [ "$regress" = 1 ]; then
    mapfile -t inputs < <(find "${corpora[@]}" -type f | sort)
    TMPDIR=$scratch/$target "$program" "${options[@]}" -max_len="${max_len[$target]}" \
      "${inputs[@]}" >"$logs/$target.1.log" 2>&1 || echo "$logs/$target.1.log" >>"$logs/$target.faults"
    return
  fi
  mkdir -p "$dir/found/$target"
  local end=$((SECONDS + seconds)) round=0 left log
  while left=$((end - SECONDS)) && [ "$left" -gt 0 ]; do
    round=$((round + 1))
    log=$logs/$target.$round.log
    if TMPDIR=$scratch/$target "$program" "${options[@]}" -max_len="${max_len[$target]}" \
      -max_total_time="$left" -print_final_stats=1 "$dir/found/$target" "${corpora[@]}" \
      >"$log" 2>&1; then
      break
    fi
    echo "$log" >>"$logs/$target.faults"
    # A fault met before the fuzzing began lies in the corpus: every round would meet it again.
    if ! grep -q 'INITED' "$log" || [ "$(wc -l <"$logs/$target.faults")" -ge $fault_limit ]; then
      break
    fi
  done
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
    wait "${pids[$i]}" || failed=1
    if [ "$regress" = 1 ]; then
      mapfile -t corpora < <(corpora_of "$target")
      echo "== $target: $(find "${corpora[@]}" -type f | wc -l) corpus inputs"
    else
      echo "== $target: $seconds s, $(cat "$logs/$target".*.log |
        awk '/^stat::number_of_executed_units/ {runs += $2} END {print runs + 0}') runs"
    fi
    while read -r log; do
      echo "-- fault, $log:"
      grep -E -A40 '^==[0-9]+==( ERROR|ERROR)|runtime error|ALARM|Test unit written' "$log" |
        head -60 || tail -40 "$log"
      failed=1
    done <"$logs/$target.faults"
  done
done
exit "$failed"
