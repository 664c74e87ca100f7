#!/usr/bin/env bash
# Formats the project's C++ files with its .clang-format, or with --check reports every file
# that differs and fails. Both use clang-format 14, Debian 12's, so that the layout does not
# change with the version found first on PATH.
#
#   scripts/format.sh [--check]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

formatter=clang-format-14
if ! command -v "$formatter" >/dev/null; then
  echo "format.sh: $formatter is missing; scripts/install-deps.sh installs it" >&2
  exit 1
fi

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
case "${1:-}" in
  --check) exec "$formatter" --dry-run --Werror "${files[@]}" ;;
  "") exec "$formatter" -i "${files[@]}" ;;
  *) echo "format.sh: unknown argument '$1'" >&2; exit 2 ;;
esac
