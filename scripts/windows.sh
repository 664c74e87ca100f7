#!/usr/bin/env bash
# The Windows build, cross-built with Debian's MinGW-w64 and tested under Wine:
#   scripts/windows.sh build DIR   configures and builds into DIR (the programs as DIR/*.exe)
#   scripts/windows.sh test DIR    runs their tests under Wine, in a Wine prefix of DIR's own
# The packages both need are in scripts/packages-windows.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
stap="${1:-}"
dir="${2:-}"
if [ -z "$dir" ] || { [ "$stap" != build ] && [ "$stap" != test ]; }; then
  echo "usage: $0 build|test DIR" >&2
  exit 2
fi

if [ "$stap" = build ]; then
  # No installs into a machine that has all: a fresh one gets the packages first.
  missing=()
  while read -r pakket; do
    case "$pakket" in '' | '#'*) continue ;; esac
    dpkg-query -W -f='${Status}' "$pakket" 2>/dev/null | grep -q 'ok installed' || missing+=("$pakket")
  done <"$root/scripts/packages-windows.txt"
  if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
      "${missing[@]}"
  fi
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMARO_WERROR=ON -DLUMARO_CORE_ONLY=OFF -DLUMARO_WINDOW=OFF \
    -DLUMARO_BENCH=OFF
  cmake --build "$dir"
  exit 0
fi

# Console programs need no display: Wine runs headless, in a prefix of its own (created on
# the first run), and quietly.
dir=$(cd "$dir" && pwd)
export WINEPREFIX="$dir/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"
[ -f "$WINEPREFIX/system.reg" ] || wineboot --init >/dev/null 2>&1 || true
status=0
ctest --test-dir "$dir" --output-on-failure || status=$?
# The Wine server of the prefix goes with the tests, so that nothing outlives the run.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
exit "$status"
