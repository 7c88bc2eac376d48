#!/usr/bin/env bash
# Installs the Debian packages Sonavel needs to build, test and run, when any is missing.
set -euo pipefail
packages=(g++ cmake make pkg-config libncurses-dev libgtest-dev libasound2-dev tmux clang clang-tidy libclang-rt-14-dev
  libsndfile1-dev libsoxr-dev sndfile-programs nlohmann-json3-dev jq python3-jsonschema man-db dpkg-dev file lintian
  libxml2-utils w3c-sgml-lib strace mingw-w64 googletest wine wine64)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi
