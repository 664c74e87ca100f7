#!/usr/bin/env bash
# Builds the fuzz targets with clang (the fuzz preset: AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs
# each for the given number of seconds: scripts/fuzz.sh [SECONDS] [TARGET...]
# Seeds come from tests/data and, when present, from the shared corpus of peer files beside
# the project. Findings land in build-fuzz/findings/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds="${1:-60}"; shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(conversie_srt_fuzz conversie_vtt_fuzz leesTijd_fuzz)

scripts/install-deps.sh scripts/packages.txt scripts/packages-fuzz.txt
# A tree that fuzz/ once configured as a project of its own is configured anew from the top.
if [ -f build-fuzz/CMakeCache.txt ] &&
    ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$root" build-fuzz/CMakeCache.txt; then
  rm -rf build-fuzz/CMakeCache.txt build-fuzz/CMakeFiles
fi
scripts/build.sh build-fuzz --preset=fuzz -- "${targets[@]}"

seeds=build-fuzz/seeds
rm -rf "$seeds"; mkdir -p "$seeds/files" "$seeds/times" build-fuzz/findings
i=0
while IFS= read -r -d '' f; do
  cp "$f" "$seeds/files/seed$((i++))"
done < <(find tests/data ../shared/corpus -type f \( -iname '*.srt' -o -iname '*.vtt' -o -iname 'sub-*' \) -size -64k -print0 2>/dev/null)
for t in "00:00:01,500" "01:02.500" "0:00:01,000" "\$A:00:00,000" "00:00:02.000 align:start"; do
  printf '%s' "$t" | iconv -f UTF-8 -t UTF-16LE > "$seeds/times/$(echo "$t" | md5sum | cut -c1-8)"
done

status=0
for target in "${targets[@]}"; do
  corpus="build-fuzz/corpus-$target"
  mkdir -p "$corpus"
  seeddir="$seeds/files"; [ "$target" = leesTijd_fuzz ] && seeddir="$seeds/times"
  echo "== $target for ${seconds}s"
  if ! TMPDIR="$root/build-fuzz" "build-fuzz/fuzz/$target" "$corpus" "$seeddir" -max_total_time="$seconds" \
      -max_len=65536 -timeout=1 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build-fuzz/findings/$target-" 2>"build-fuzz/$target.log"; then
    status=1
    tail -n 40 "build-fuzz/$target.log"
  fi
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "build-fuzz/$target.log" || true
done
exit $status
