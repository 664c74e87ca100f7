#!/usr/bin/env bash
# Takes the README's screenshot: the window after a sample batch, on a virtual X screen.
#   scripts/screenshot.sh [BUILD_DIR] [OUT.png]    (defaults: build, docs/screenshot.png)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="${1:-$root/build}"
out="${2:-$root/docs/screenshot.png}"

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$dir" -- lumaro_screenshot
mkdir -p "$(dirname "$out")"

# The window is drawn by a real X server, so the picture is what a user would see.
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
  "$dir/tests/app/lumaro_screenshot" "$out"
