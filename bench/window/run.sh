#!/usr/bin/env bash
# Times the window offscreen: a directory fill of 10,000 files with and without processing
# messages after each row, and a batch of 2,000 film-size files against lumaro-convert
# --jobs 1 on the same files. bench/window/run.sh [FILL_FILES] [BATCH_FILES]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir="${LUMARO_BENCH_DIR:-$root/build-bench}"
vul="${1:-10000}"
batch="${2:-2000}"

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Release -DLUMARO_BENCH=ON \
  -DLUMARO_CORE_ONLY=OFF -DLUMARO_WINDOW=ON -- window_bench lumaro_gen lumaro-convert

werk=$(mktemp -d)
trap 'rm -rf "$werk"' EXIT

echo "Generating $vul small and $batch film-size SubRip files in $werk"
"$dir/bench/lumaro_gen" --files "$vul" --cues 5 --dirs 20 "$werk/vul" >/dev/null
"$dir/bench/lumaro_gen" --files "$batch" --cues 1500 --dirs 8 "$werk/batch" >/dev/null

mediaan() { sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

"$dir/bench/window/window_bench" fill "$werk/vul" > "$werk/vul.txt"
met=$(awk '$1=="fill_with_messages"{print $2}' "$werk/vul.txt" | mediaan)
zonder=$(awk '$1=="fill_without_messages"{print $2}' "$werk/vul.txt" | mediaan)

for ronde in 1 2 3; do
  find "$werk/batch" -name '*.vtt' -delete
  /usr/bin/env time -f "%e" -o "$werk/cli.$ronde" "$dir/cli/lumaro-convert" --quiet --jobs 1 \
    --to vtt "$werk/batch" || true
  find "$werk/batch" -name '*.vtt' -delete
  "$dir/bench/window/window_bench" batch "$werk/batch" | awk '$1=="batch"{print $2}' \
    > "$werk/venster.$ronde"
done
cli=$(cat "$werk"/cli.* | mediaan)
venster=$(cat "$werk"/venster.* | mediaan)

echo
echo "| measurement | seconds | ratio |"
echo "|---|---|---|"
echo "| fill of $vul rows, messages processed after each row | $met | $(awk -v a="$met" -v b="$zonder" 'BEGIN{printf "%.2f", a/b}') |"
echo "| fill of $vul rows, no messages processed | $zonder | 1.00 |"
echo "| window batch of $batch files | $venster | $(awk -v a="$venster" -v b="$cli" 'BEGIN{printf "%.2f", a/b}') |"
echo "| lumaro-convert --jobs 1, same files | $cli | 1.00 |"
