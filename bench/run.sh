#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them: bench/run.sh [benchmark options...]
# Per-cue times of the large and the small file should stay within 1.3 of each other.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="${LUMARO_BENCH_DIR:-$root/build-bench-core}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$dir" --preset=release -DLUMARO_CORE_ONLY=ON -- lumaro_bench
"$dir/bench/lumaro_bench" "$@"
