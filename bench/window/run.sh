#!/usr/bin/env bash
# Measures the window offscreen:
#  - a directory fill of 10,000 files with and without processing messages after each row;
#  - a batch of 2,000 film-size files against lumaro-convert with its default jobs on the
#    same files (medians of three rounds, taken in turns), in time and in processor time,
#    which the machine's other work disturbs less;
#  - the longest stall of the window's event loop (a zero-timer probe) during that batch, and
#    during the conversion and then the preview of one file of about 50 MB; beside them the
#    same probe in an idle window, which shows what the machine's other work alone costs.
# bench/window/run.sh [FILL_FILES] [BATCH_FILES] [LARGE_CUES]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir="${LUMARO_BENCH_DIR:-$root/build-bench}"
vul="${1:-10000}"
batch="${2:-2000}"
groot="${3:-560000}"

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$dir" --preset=release -- window_bench lumaro_gen lumaro-convert

werk=$(mktemp -d)
trap 'rm -rf "$werk"' EXIT

echo "Generating $vul small and $batch film-size SubRip files, and one of $groot cues, in $werk"
"$dir/bench/lumaro_gen" --files "$vul" --cues 5 --dirs 20 "$werk/vul" >/dev/null
"$dir/bench/lumaro_gen" --files "$batch" --cues 1500 --dirs 8 "$werk/batch" >/dev/null
"$dir/bench/lumaro_gen" --one "$groot" "$werk/groot.srt" >/dev/null

mediaan() { sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
hoogste() { sort -g | tail -1; }
waarde() { awk -v n="$1" '$1==n{print $2}'; }

"$dir/bench/window/window_bench" fill "$werk/vul" > "$werk/vul.txt" 2>/dev/null
met=$(waarde fill_with_messages < "$werk/vul.txt" | mediaan)
zonder=$(waarde fill_without_messages < "$werk/vul.txt" | mediaan)

for ronde in 1 2 3; do
  find "$werk/batch" -name '*.vtt' -delete
  /usr/bin/env time -f "%e %U %S" -o "$werk/cli.$ronde" "$dir/cli/lumaro-convert" --quiet \
    --to vtt "$werk/batch" || true
  find "$werk/batch" -name '*.vtt' -delete
  "$dir/bench/window/window_bench" batch "$werk/batch" 2>/dev/null > "$werk/venster.$ronde"
done
cli=$(cut -d' ' -f1 "$werk"/cli.* | mediaan)
cliCpu=$(awk '{print $2 + $3}' "$werk"/cli.* | mediaan)
venster=$(cat "$werk"/venster.* | waarde batch | mediaan)
vensterCpu=$(cat "$werk"/venster.* | waarde batch_cpu | mediaan)

for ronde in 1 2 3; do
  find "$werk/batch" -name '*.vtt' -delete
  "$dir/bench/window/window_bench" stall "$werk/batch" 2>/dev/null | waarde batch_stall_ms \
    >> "$werk/stil.batch"
  "$dir/bench/window/window_bench" large "$werk/groot.srt" 2>/dev/null > "$werk/groot.$ronde"
  "$dir/bench/window/window_bench" idle 5 2>/dev/null | waarde idle_stall_ms >> "$werk/stil.leeg"
done
grootMB=$(awk '{printf "%.1f", $1/1e6}' <<<"$(stat -c %s "$werk/groot.srt")")
cat "$werk"/groot.* > "$werk/groot.txt"

echo
echo "$(date -u '+%Y-%m-%d %H:%M UTC'); $(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg) at the end."
echo
echo "| measurement | value | ratio |"
echo "|---|---|---|"
echo "| fill of $vul rows, messages processed after each row | $met s | $(awk -v a="$met" -v b="$zonder" 'BEGIN{printf "%.2f", a/b}') |"
echo "| fill of $vul rows, no messages processed | $zonder s | 1.00 |"
echo "| window batch of $batch files (median of 3) | $venster s | $(awk -v a="$venster" -v b="$cli" 'BEGIN{printf "%.2f", a/b}') |"
echo "| lumaro-convert, default jobs, same files (median of 3) | $cli s | 1.00 |"
echo "| processor time of the window's batch, user + system (median of 3) | $vensterCpu s | $(awk -v a="$vensterCpu" -v b="$cliCpu" 'BEGIN{printf "%.2f", a/b}') |"
echo "| processor time of lumaro-convert, user + system (median of 3) | $cliCpu s | 1.00 |"
echo "| longest event-loop stall during the batch (worst of 3) | $(hoogste < "$werk/stil.batch") ms | |"
echo "| conversion of one $grootMB MB file (median of 3) | $(waarde large_convert < "$werk/groot.txt" | mediaan) s | |"
echo "| longest stall during that conversion (worst of 3) | $(waarde large_convert_stall_ms < "$werk/groot.txt" | hoogste) ms | |"
echo "| preview of that file and its output (median of 3) | $(waarde large_preview < "$werk/groot.txt" | mediaan) s | |"
echo "| longest stall during that preview (worst of 3) | $(waarde large_preview_stall_ms < "$werk/groot.txt" | hoogste) ms | |"
echo "| memory the preview added to the window (largest of 3) | $(waarde large_preview_growth_mb < "$werk/groot.txt" | hoogste) MB | |"
echo "| peak memory of the window with that file (largest of 3) | $(waarde large_peak_mb < "$werk/groot.txt" | hoogste) MB | |"
echo "| longest stall of an idle window over 5 s (worst of 3) | $(hoogste < "$werk/stil.leeg") ms | |"
