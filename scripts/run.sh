#!/usr/bin/env bash
# Installs what is missing, builds, and starts the Lumaro window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh
scripts/build.sh build --preset=normal
exec build/app/lumaro "$@"
