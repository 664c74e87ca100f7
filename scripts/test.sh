#!/usr/bin/env bash
# Installs what is missing, checks the layout of the C++ files, builds, and runs every test:
# the normal build (with the checks of the installed files) and its Debian packages, then the
# core, the converter and the window again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the fuzz targets. Each build is a preset of
# CMakePresets.json.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh
# The conformance test reads every WebVTT output with the W3C validator, an npm package that
# needs node: Debian's nodejs and npm where there is no node, and the machine's own otherwise.
if ! command -v node >/dev/null; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: nodejs npm"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends nodejs npm
fi

# The C++ files as .clang-format lays them out; scripts/format.sh applies it.
scripts/format.sh --check

scripts/build.sh build --preset=normal
ctest --preset normal
# The Debian packages of that build (lumaro-convert without Qt, and lumaro), checked; the
# installed files are checked by ctest above.
scripts/package.sh build

# The test preset passes tests/lsan.supp to LeakSanitizer: the leaks it lists are those of
# libraries under the window that the project does not build, never the project's own.
scripts/build.sh build-asan --preset=asan
ctest --preset asan

# The Windows build, cross-built with MinGW-w64, and its core and converter tests under Wine
# (about 4 minutes of building and half a minute of tests on two cores).
scripts/windows.sh build build-windows
scripts/windows.sh test build-windows

# Every fuzz target for a minute on the seeds and what it finds from them; a finding fails
# the run. Longer runs: scripts/fuzz.sh SECONDS. LUMARO_FUZZ_SECONDS=0 leaves this out.
fuzz_seconds="${LUMARO_FUZZ_SECONDS:-60}"
if [ "$fuzz_seconds" -gt 0 ]; then
  scripts/fuzz.sh "$fuzz_seconds"
fi
