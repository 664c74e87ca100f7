#!/usr/bin/env bash
# Takes a picture of the window in a scene of a sample batch, on a virtual X screen with a
# window manager, as a user would see it:
#   scripts/screenshot.sh [BUILD_DIR] [OUT.png] [--style NAME] [--dark] [--lang nl|en]
#                         [--scene SCENE]
# (defaults: build, docs/screenshot.png, the platform's style, the window after the batch;
# the scenes are listed in tests/app/screenshot.cpp). QT_SCALE_FACTOR=2 draws at 2x on a
# screen of twice the size.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="${1:-$root/build}"
out="${2:-$root/docs/screenshot.png}"
shift $(( $# < 2 ? $# : 2 ))

# The window manager draws the frames and places the dialogs.
"$root/scripts/install-deps.sh" "$root/scripts/packages.txt" "$root/scripts/packages-screenshot.txt"
"$root/scripts/build.sh" "$dir" --preset=normal -- lumaro_screenshot
mkdir -p "$(dirname "$out")"

# The window is drawn by a real X server, so the picture is what a user would see.
scherm=1280x800x24
if [ "${QT_SCALE_FACTOR:-1}" = 2 ]; then scherm=2560x1600x24; fi
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 $scherm" bash -c '
  if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    sleep 1
  fi
  "$@"' lumaro_screenshot "$dir/tests/app/lumaro_screenshot" "$@" "$out"
