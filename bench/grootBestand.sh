#!/usr/bin/env bash
# Large inputs through lumaro-convert, as a user meets them:
#  1. a SubRip file of about 200 MB converted to WebVTT: peak memory (maximum resident set,
#     GNU time) against the file's size; it should be at most 4 times the size, the target
#     that bench/compare.sh checks as well;
#  2. files of 500,000 and of 2,000,000 empty cues: the time per cue of the large file should
#     stay close to that of the small one (ratio near 1), since every step is meant to be
#     linear. The processor time (user + system) is compared, the best of three runs, so
#     that other work on the machine counts as little as it can.
#
# Usage: bench/grootBestand.sh [MB]          (MB: size of the large file, 200 when omitted)
# Environment: LUMARO_CONVERT   an executable to measure instead of building one
#              LUMARO_BENCH_DIR build directory for the release build (default build-bench-cli)
#              LUMARO_TMP       where the generated files go (default: a new temporary folder)
# The files are generated the same way on every run and removed at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mb="${1:-200}"

# What the build needs, GNU time (Debian's "time") among it, is in the project's list.
"$root/scripts/install-deps.sh"

if [[ -n "${LUMARO_CONVERT:-}" ]]; then
  convert="$LUMARO_CONVERT"
else
  dir="${LUMARO_BENCH_DIR:-$root/build-bench-cli}"
  "$root/scripts/build.sh" "$dir" --preset=release -DLUMARO_BENCH=OFF -- lumaro-convert >&2
  convert="$dir/cli/lumaro-convert"
fi

werk="${LUMARO_TMP:-$(mktemp -d "${TMPDIR:-/tmp}/lumaro-groot-XXXXXX")}"
mkdir -p "$werk"
trap 'rm -rf "$werk"' EXIT

# A SubRip file of ordinary cues up to about MB megabytes. Cues start every 100 ms, so that
# even 2 million of them stay within two-digit hours; the texts come from a fixed set of
# lines, some long enough to be split or broken by the tidying, and half the cues have two.
maakGewoon() {
  LC_ALL=C awk -v grens=$(($1 * 1000 * 1000)) 'BEGIN {
    t[0] = "Where were you when the lights went out?"
    t[1] = "Nobody said a word."
    t[2] = "[door slams] We should not have come back here, not after what happened last winter at the river."
    t[3] = "Look! Over there , by the old mill."
    t[4] = "I told you <i>twice</i> already ."
    t[5] = "Caf\303\251 au lait, s\303\255 se\303\261or, \320\264\320\260 \342\200\224 \346\227\245\346\234\254\350\252\236 too"
    t[6] = "- Really ?  - Yes."
    printf "\357\273\277"
    n = 0; i = 0
    while (n < grens) {
      st = i * 100; et = st + 80
      s = sprintf("%d\r\n%s --> %s\r\n%s\r\n", i + 1, tijd(st), tijd(et), t[i % 7])
      if (i % 2) s = s t[(i * 3 + 1) % 7] "\r\n"
      s = s "\r\n"
      printf "%s", s
      n += length(s); i++
    }
  }
  function tijd(ms) {
    return sprintf("%02d:%02d:%02d,%03d", int(ms / 3600000), int(ms / 60000) % 60,
                   int(ms / 1000) % 60, ms % 1000)
  }'
}

# A SubRip file of N cues without text: a number and a timing line each.
maakLeeg() {
  LC_ALL=C awk -v n="$1" 'BEGIN {
    for (i = 0; i < n; i++) {
      st = i * 100
      printf "%d\r\n%s --> %s\r\n\r\n", i + 1, tijd(st), tijd(st + 80)
    }
  }
  function tijd(ms) {
    return sprintf("%02d:%02d:%02d,%03d", int(ms / 3600000), int(ms / 60000) % 60,
                   int(ms / 1000) % 60, ms % 1000)
  }'
}

# Runs one conversion under GNU time; prints "wall-seconds cpu-seconds peak-KB".
meet() {
  local stats="$werk/time.txt"
  if ! /usr/bin/time -f '%e %U %S %M' -o "$stats" "$convert" --quiet --to vtt "$1"; then
    echo "lumaro-convert failed on $1" >&2
    exit 1
  fi
  awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$stats"
}

echo "lumaro-convert: $convert"
echo
echo "== Large file: peak memory against size"
maakGewoon "$mb" > "$werk/groot.srt"
grootte=$(stat -c %s "$werk/groot.srt")
read -r sec cpu kb < <(meet "$werk/groot.srt")
uitgrootte=$(stat -c %s "$werk/groot.vtt")
awk -v g="$grootte" -v u="$uitgrootte" -v s="$sec" -v kb="$kb" 'BEGIN {
  printf "input  %.1f MB, output %.1f MB, %.2f s\n", g / 1e6, u / 1e6, s
  printf "peak RSS %.1f MB = %.2f x the input (target: at most 4)\n", kb * 1024 / 1e6, kb * 1024 / g
}'
rm -f "$werk/groot.srt" "$werk/groot.vtt"

echo
echo "== Empty cues: time per cue, 500,000 against 2,000,000"
declare -A perCue
for n in 500000 2000000; do
  maakLeeg "$n" > "$werk/leeg$n.srt"
  beste=""
  # The best of three runs, so that a busy moment of the machine does not count.
  for _ in 1 2 3; do
    read -r sec cpu kb < <(meet "$werk/leeg$n.srt")
    if [[ -z "$beste" ]] || awk -v a="$cpu" -v b="$beste" 'BEGIN { exit !(a < b) }'; then
      beste=$cpu
      besteWand=$sec
      besteKb=$kb
    fi
  done
  perCue[$n]=$(awk -v s="$beste" -v n="$n" 'BEGIN { printf "%.9f", s / n }')
  awk -v n="$n" -v s="$beste" -v w="$besteWand" -v kb="$besteKb" \
      -v g="$(stat -c %s "$werk/leeg$n.srt")" 'BEGIN {
    printf "%8d cues: %.2f s processor (%.2f s wall), %.0f ns per cue, peak RSS %.1f MB = %.2f x the input\n",
           n, s, w, s / n * 1e9, kb * 1024 / 1e6, kb * 1024 / g
  }'
  rm -f "$werk/leeg$n.srt" "$werk/leeg$n.vtt"
done
awk -v a="${perCue[500000]}" -v b="${perCue[2000000]}" 'BEGIN {
  printf "per-cue ratio 2,000,000 / 500,000: %.2f (linear: near 1)\n", b / a
}'
