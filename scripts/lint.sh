#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the project's own sources, as the plain build
# compiles them, several files at once; any finding fails. Usage: scripts/lint.sh [BUILD_DIR]
# (build/plain by default, configured already). The build is brought up to date first; a file is
# linted again only when its object file has been built anew since it was last found clean (its
# source or a header it includes changed), or when .clang-tidy or this script did.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/plain}
jobs=${LINT_JOBS:-$(nproc)}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "lint: no $build/compile_commands.json; configure the build first" >&2
  exit 2
fi
cmake --build "$build" -j"$jobs" >/dev/null
root=$PWD
clean=$build/lint-clean
# Each source of the project once, with its object file.
objects='.[] | [.file, .directory + "/" + (.command | capture(" -o (?<o>[^ ]+)").o)] | @tsv'
sources=$(jq -r "$objects" "$build/compile_commands.json" |
  grep -E "^$root/(src|tools|tests|bench)/" | awk -F'\t' '!seen[$1]++' | sort)
start=$(date +%s)
# Each file's findings are printed whole, at the end, so that parallel runs do not mix.
# Arguments: the stamp folder, the source root, the build, then a source and its object file.
lint_one='
  file=$4 object=$5 stamp=$1/${4#$2/}.clean
  if [ "$stamp" -nt "$object" ] && [ "$stamp" -nt "$file" ] && [ "$stamp" -nt .clang-tidy ] &&
     [ "$stamp" -nt scripts/lint.sh ]; then
    exit 0
  fi
  rm -f "$stamp"
  out=$(clang-tidy --quiet -p "$3" "$file" 2>&1) || { printf "%s\n" "$out"; exit 1; }
  mkdir -p "$(dirname "$stamp")" && touch "$stamp"
  echo linted
'
if ! linted=$(tr '\t' '\n' <<<"$sources" |
  xargs -d '\n' -n 2 -P "$jobs" sh -c "$lint_one" sh "$clean" "$root" "$build"); then
  printf '%s\n' "$linted" | grep -v '^linted$' >&2 || true
  echo "lint: clang-tidy found faults (above)" >&2
  exit 1
fi
echo "lint: $(grep -c '^linted$' <<<"$linted" || true) of $(wc -l <<<"$sources") files linted" \
  "($(($(date +%s) - start)) s), every file clean"
