#!/usr/bin/env bash
# The window's object files call no function of the operating system, so that a Qt for
# Windows builds app/ unchanged: every name with C linkage that they leave undefined is the
# project's own, Qt's, or in the list of names of the ISO C and C++ runtime and the compiler's
# support (toegestaneSymbolen.txt, one name or shell pattern a line). Names of C++ functions
# are the project's, Qt's or the standard library's, and are not looked at.
#   symbolen.sh NM LIST OBJECTS PROJECT_LIBRARIES QT_LIBRARIES   (each list |-separated)
set -euo pipefail
nm=$1
lijst=$2
IFS='|' read -ra objecten <<<"$3"
IFS='|' read -ra eigen <<<"$4"
IFS='|' read -ra qt <<<"$5"

# The names with C linkage that the project and Qt define.
bekend=$(mktemp)
trap 'rm -f "$bekend"' EXIT
{
  "$nm" --defined-only "${objecten[@]}" "${eigen[@]}" 2>/dev/null | awk 'NF == 3 { print $3 }'
  "$nm" -D --defined-only "${qt[@]}" | awk 'NF == 3 { print $3 }' | sed 's/@.*//'
} | grep -v '^_Z' | sort -u >"$bekend"
patronen=()
while read -r regel; do
  [[ -z $regel || $regel == \#* ]] || patronen+=("$regel")
done <"$lijst"

toegestaan() {
  local patroon
  for patroon in "${patronen[@]}"; do
    # shellcheck disable=SC2053 # a pattern by intent
    [[ $1 == $patroon ]] && return 0
  done
  return 1
}

fout=0
for object in "${objecten[@]}"; do
  for naam in $("$nm" -u "$object" | awk '$2 !~ /^_Z/ { print $2 }' | sort -u | comm -23 - "$bekend"); do
    toegestaan "$naam" && continue
    echo "$object: $naam is no name of the C or C++ runtime, of Qt or of the project" >&2
    fout=1
  done
done
exit $fout
