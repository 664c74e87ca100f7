#!/usr/bin/env bash
# The window's .ts files are up to date with its sources and finished: lupdate run on copies
# of them changes nothing, and no entry waits for its translation.
#   vertalingen.sh LUPDATE APPDIR TS...
set -euo pipefail
lupdate="$1"; app="$2"; shift 2
werk=$(mktemp -d)
trap 'rm -rf "$werk"' EXIT
kopieen=()
for ts in "$@"; do
  cp "$ts" "$werk/"
  kopieen+=("$werk/$(basename "$ts")")
done
"$lupdate" -silent -locations none -no-obsolete -extensions cpp,h "$app" -ts "${kopieen[@]}"
status=0
for ts in "$@"; do
  kopie="$werk/$(basename "$ts")"
  if ! diff -u "$ts" "$kopie"; then
    echo "$ts lags behind the sources: build the target lupdate and translate the new entries" >&2
    status=1
  fi
  if grep -n 'type="unfinished"\|type="vanished"\|type="obsolete"' "$ts"; then
    echo "$ts holds entries that are not finished" >&2
    status=1
  fi
done
exit $status
