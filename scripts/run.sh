#!/usr/bin/env bash
# Installs what is missing, builds, and starts the Lumaro window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMARO_CORE_ONLY=OFF -DLUMARO_WINDOW=ON
exec build/app/lumaro "$@"
