#!/usr/bin/env bash
# Builds the benchmarks in an optimised build of their own (no sanitizers) and runs every one; each prints its figures as ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build/bench
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONAVEL_SANITIZE=OFF -DSONAVEL_WERROR=ON >/dev/null
cmake --build "$dir" -j8 >/dev/null
status=0
for bench in "$dir"/bench/*-bench; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench") =="
  "$bench" || status=1
done
exit $status
