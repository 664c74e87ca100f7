#!/usr/bin/env bash
# Configures and builds one build tree:
#   scripts/build.sh DIR [--preset=NAME] [cmake options...] [-- TARGET...]
# The builds that the scripts make are the presets of CMakePresets.json (normal, asan,
# release, fuzz), which hold their options; the options given here come on top. Without
# targets everything is built. The configure output stays in view: it tells which optional
# libraries were found (mimalloc) and which were not.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$1"; shift
opties=()
doelen=()
while [ $# -gt 0 ]; do
  if [ "$1" = -- ]; then
    shift
    doelen=("$@")
    break
  fi
  opties+=("$1")
  shift
done
cmake -S "$root" -B "$dir" -G Ninja "${opties[@]}"
if [ ${#doelen[@]} -gt 0 ]; then
  cmake --build "$dir" --target "${doelen[@]}"
else
  cmake --build "$dir"
fi
