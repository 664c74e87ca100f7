#!/usr/bin/env bash
# Installs the Debian packages of the given lists that are not installed yet:
#   scripts/install-deps.sh [LIST...]     (default: scripts/packages.txt)
# A list holds one package a line; "#" starts a comment.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lijsten=("$@")
[ ${#lijsten[@]} -gt 0 ] || lijsten=("$here/packages.txt")

mapfile -t wanted < <(grep -hvE '^\s*(#|$)' "${lijsten[@]}" | sed 's/#.*//; s/\s//g' | sort -u)
missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}" >&2
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
