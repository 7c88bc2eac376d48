#!/usr/bin/env bash
# Builds Sonavel twice (plain, and with AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test in both,
# lints the plain build's sources with clang-tidy, then installs the plain build and its Debian package into scratch
# folders and runs them there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
for variant in plain sanitize; do
  dir=build/$variant
  flag=OFF; [ "$variant" = sanitize ] && flag=ON
  cmake -S . -B "$dir" -DSONAVEL_SANITIZE=$flag -DSONAVEL_WERROR=ON >/dev/null
  cmake --build "$dir" -j"$jobs"
  if [ "$variant" = plain ]; then
    echo "== lint (plain build) =="
    scripts/lint.sh "$dir"
  fi
  echo "== tests ($variant build) =="
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
done
echo "== install and Debian package (plain build) =="
scripts/package-test.sh build/plain
echo "== fuzz targets: each corpus, then each target for 10 s =="
fuzz/run.sh --regress
fuzz/run.sh 10
