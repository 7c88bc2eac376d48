#!/usr/bin/env bash
# Builds Sonavel and opens the bundled demo full dump.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/plain -DSONAVEL_SANITIZE=OFF >/dev/null
cmake --build build/plain -j"$(nproc)" --target sonavel
exec build/plain/sonavel examples/DEMO.FZF "$@"
