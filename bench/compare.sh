#!/usr/bin/env bash
# Times lumaro-convert against the alternatives on the same generated subtitle files:
#   cp -f of the files into another folder (the floor), the npm package subsrt-ts converting
#   them in one Node.js process, and ffmpeg run once per file on a subset (scaled to all).
# Data: a batch of 1,000 files of 1,500 cues, a batch of 4,000 such files, one file of
# 125,000 cues and one of 500,000 cues, each SubRip to WebVTT and WebVTT to SubRip.
# The commands take turns within every round, so a slow spell of the machine hits them alike;
# the table gives medians over the rounds.
#
#   bench/compare.sh [--quick] [--rounds N] [--keep] [--work DIR]
#     --quick     100 and 400 files, 12,500 and 50,000 cues, one round: checks the script
#     --rounds N  rounds per data set (default 5)
#     --work DIR  folder for the generated files (default: a new folder in $TMPDIR or /tmp);
#                 the full run needs about 3 GB there
#     --keep      leave the work folder in place
#
# Installs what is missing, and says so: the Debian packages of scripts/packages.txt (to
# build, and `time`, GNU time, for peak memory), those of bench/packages-compare.txt
# (`ffmpeg`), and those of bench/packages-node.txt when there is no node or npm; subsrt-ts
# goes with npm into the work folder, never into the system.
# The table is printed at the end and saved to the build folder as compare-results.md.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
builddir="${LUMARO_BENCH_DIR:-$root/build-bench}"

quick=0
rounds=
keep=0
work=
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=1 ;;
    --rounds) rounds="${2:?--rounds needs a number}"; shift ;;
    --keep) keep=1 ;;
    --work) work="${2:?--work needs a folder}"; shift ;;
    -h|--help) awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"; exit 0 ;;
    *) echo "compare.sh: unknown argument '$1'" >&2; exit 2 ;;
  esac
  shift
done

if [ "$quick" -eq 1 ]; then
  files=100; files_big=400; cues_small=12500; cues_big=50000; subset=20; rounds="${rounds:-1}"
else
  files=1000; files_big=4000; cues_small=125000; cues_big=500000; subset=60; rounds="${rounds:-5}"
fi
cues_per_file=1500
seed=7

say() { printf '%s\n' "$*" >&2; }

# ---------------------------------------------------------------------------------------------
# What the comparison needs

lijsten=("$root/scripts/packages.txt" "$root/bench/packages-compare.txt")
# A node of another origin than Debian's, which brings its own npm, is used as it is.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  lijsten+=("$root/bench/packages-node.txt")
fi
"$root/scripts/install-deps.sh" "${lijsten[@]}" >&2

say "Building lumaro-convert and lumaro_gen (Release) in $builddir"
"$root/scripts/build.sh" "$builddir" --preset=release -- lumaro-convert lumaro_gen >&2
lumaro="$builddir/cli/lumaro-convert"
gen="$builddir/bench/lumaro_gen"

if [ -z "$work" ]; then
  work=$(mktemp -d "${TMPDIR:-/tmp}/lumaro-compare.XXXXXX")
else
  mkdir -p "$work"
  work=$(cd "$work" && pwd)
fi
cleanup() {
  if [ "$keep" -eq 0 ]; then rm -rf "$work"; else say "Work folder kept: $work"; fi
}
trap cleanup EXIT

say "Installing the npm package subsrt-ts into $work/node (not into the system)"
mkdir -p "$work/node"
(cd "$work/node" && echo '{"private": true, "type": "module"}' >package.json &&
  npm install --no-audit --no-fund --loglevel=error subsrt-ts >/dev/null)
subsrt_version=$(node -p "require('$work/node/node_modules/subsrt-ts/package.json').version")

# One Node.js process converts every file, as a library user would script it: read, convert,
# write beside the input with the extension changed. The byte-order mark is taken off first:
# left on, it costs the file its first cue.
cat >"$work/node/convert.mjs" <<'EOF'
import subsrt from "subsrt-ts";
import fs from "node:fs";
import path from "node:path";

const [to, ...paths] = process.argv.slice(2);
const from = to === "vtt" ? "srt" : "vtt";
let count = 0;

function convert(file) {
  const text = fs.readFileSync(file, "utf8").replace(/^\uFEFF/, "");
  const out = subsrt.convert(text, { from, to });
  fs.writeFileSync(file.slice(0, file.length - from.length) + to, out);
  count++;
}

function walk(p) {
  if (fs.statSync(p).isDirectory()) {
    for (const name of fs.readdirSync(p).sort()) {
      const child = path.join(p, name);
      if (fs.statSync(child).isDirectory() || name.toLowerCase().endsWith("." + from))
        walk(child);
    }
  } else {
    convert(p);
  }
}

for (const p of paths) walk(p);
console.log(`${count} converted`);
EOF

# ffmpeg as people script it: one process per file, from a list of files.
cat >"$work/ffmpeg-each.sh" <<'EOF'
#!/usr/bin/env bash
set -euo pipefail
to="$1"
while IFS= read -r f; do
  ffmpeg -nostdin -hide_banner -loglevel error -y -i "$f" "${f%.*}.$to"
done <"$2"
EOF

# The help is read whole first: grep -q leaves a pipe as soon as it has its match, and the
# converter's write of the rest then fails, which pipefail would take for "no --jobs".
has_jobs=0
hulp=$("$lumaro" --help)
if grep -q -- --jobs <<<"$hulp"; then has_jobs=1; fi
cores=$(nproc)

if [ "$has_jobs" -eq 1 ]; then
  tools=(cp lumaro1 lumaro subsrt ffmpeg)
else
  tools=(cp lumaro subsrt ffmpeg)
fi

label() {
  case "$1" in
    cp) echo 'cp -f (floor)' ;;
    lumaro1) echo 'lumaro-convert --jobs 1' ;;
    lumaro)
      if [ "$has_jobs" -eq 1 ]; then echo "lumaro-convert (default: $cores jobs)"
      else echo 'lumaro-convert'; fi ;;
    subsrt) echo "subsrt-ts $subsrt_version (Node.js $(node --version), one process)" ;;
    ffmpeg) echo "ffmpeg $ffmpeg_version, once per file" ;;
  esac
}
ffmpeg_version=$(ffmpeg -hide_banner -version | awk 'NR==1 {print $3}')

# ---------------------------------------------------------------------------------------------
# The data: every set is generated once per input format, from the same seed, so that both
# directions convert the same cues.

sets=("batch-$files" "batch-$files_big" "log-$cues_small" "log-$cues_big")

generate() { # set format
  local set="$1" fmt="$2" dir="$work/src/$1-$2" vtt=()
  [ "$fmt" = vtt ] && vtt=(--vtt)
  [ -d "$dir" ] && return 0
  case "$set" in
    batch-*) "$gen" --seed "$seed" "${vtt[@]}" --files "${set#batch-}" --cues "$cues_per_file" "$dir" ;;
    log-*) "$gen" --seed "$seed" "${vtt[@]}" --one "${set#log-}" "$dir/caption-log.$fmt" ;;
  esac >/dev/null
}

say "Generating the inputs in $work/src"
for set in "${sets[@]}"; do
  for fmt in srt vtt; do generate "$set" "$fmt"; done
done

results="$work/results.tsv"
: >"$results"
tmp="$work/tmp"
mkdir -p "$tmp"

# Every run starts from the inputs alone: the outputs of the run before are removed, and the
# removal flushed, before the clock starts. The inputs stay where they are, read from the
# page cache by every command alike.
clean() { # src to
  find "$1" -type f -name "*.$2" -delete
  rm -rf "$work/copy"
  sync
}

# Runs a command under GNU time; appends "seconds peak-KB" for it to the results.
timed() { # key round command...
  local key="$1" round="$2" t0 t1
  shift 2
  t0=$(date +%s%N)
  if ! /usr/bin/time -f %M -o "$tmp/mem" "$@" >"$tmp/out" 2>"$tmp/err"; then
    say "FAILED: $*"
    cat "$tmp/err" "$tmp/out" >&2
    exit 1
  fi
  t1=$(date +%s%N)
  printf '%s\t%s\t%s\t%s\n' "$key" "$round" \
    "$(awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.4f", (b - a) / 1e9}')" \
    "$(tail -n 1 "$tmp/mem")" >>"$results"
}

# The outputs of a run, counted; a tool that quietly skipped files would look fast.
check_outputs() { # tool src expected to
  local n
  n=$(find "$2" -type f -name "*.$4" | wc -l)
  if [ "$n" -ne "$3" ]; then
    say "FAILED: $1 wrote $n .$4 files instead of $3"
    exit 1
  fi
}

for set in "${sets[@]}"; do
  for fmt in srt vtt; do
    src="$work/src/$set-$fmt"
    to=$([ "$fmt" = srt ] && echo vtt || echo srt)
    clean "$src" "$to"
    n=$(find "$src" -type f -name "*.$fmt" | wc -l)
    bytes=$(find "$src" -type f -name "*.$fmt" -printf '%s\n' | awk '{s += $1} END {printf "%d", s}')
    # ffmpeg gets an evenly spread subset; its time is scaled to all the files.
    k=$(( n < subset ? n : subset ))
    find "$src" -type f -name "*.$fmt" -printf '%P\n' | LC_ALL=C sort |
      awk -v n="$n" -v k="$k" '{ if (int((NR - 1) * k / n) != int(NR * k / n)) print }' \
        >"$tmp/subset-rel"
    sed "s|^|$src/|" "$tmp/subset-rel" >"$tmp/subset"
    printf 'set\t%s-%s\t%s\t%s\t%s\n' "$set" "$fmt" "$n" "$bytes" "$k" >>"$results"

    for ((r = 1; r <= rounds; r++)); do
      # The order turns by one place every round.
      line="$set $fmt->$to round $r/$rounds:"
      for ((i = 0; i < ${#tools[@]}; i++)); do
        tool=${tools[$(( (i + r - 1) % ${#tools[@]} ))]}
        key="$set-$fmt|$tool"
        clean "$src" "$to"
        case "$tool" in
          cp)
            mkdir "$work/copy"
            timed "$key" "$r" cp -rf "$src/." "$work/copy/"
            [ "$(find "$work/copy" -type f | wc -l)" -eq "$n" ] ||
              { say "FAILED: cp copied too few files"; exit 1; } ;;
          lumaro1)
            timed "$key" "$r" "$lumaro" --to "$to" --quiet --jobs 1 "$src"
            check_outputs "$tool" "$src" "$n" "$to" ;;
          lumaro)
            timed "$key" "$r" "$lumaro" --to "$to" --quiet "$src"
            check_outputs "$tool" "$src" "$n" "$to" ;;
          subsrt)
            timed "$key" "$r" node "$work/node/convert.mjs" "$to" "$src"
            check_outputs "$tool" "$src" "$n" "$to" ;;
          ffmpeg)
            timed "$key" "$r" bash "$work/ffmpeg-each.sh" "$to" "$tmp/subset"
            check_outputs "$tool" "$src" "$k" "$to" ;;
        esac
        line+=" $tool $(tail -n 1 "$results" | cut -f 3)s"
      done
      say "$line"
    done
    clean "$src" "$to"
  done
done

# ---------------------------------------------------------------------------------------------
# The report

median() { # key -> median seconds (scaled for the ffmpeg subset)
  awk -F '\t' -v key="$1" '$1 == key {print $3}' "$results" | LC_ALL=C sort -g |
    awk '{v[NR] = $1} END {if (NR == 0) print ""; else if (NR % 2) print v[(NR + 1) / 2];
         else printf "%.4f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
peak_kb() { # key -> highest peak memory over the rounds
  awk -F '\t' -v key="$1" '$1 == key && $4 > m {m = $4} END {print m + 0}' "$results"
}
setinfo() { # set-fmt field(3 files, 4 bytes, 5 subset)
  awk -F '\t' -v s="$1" -v f="$2" '$1 == "set" && $2 == s {print $f}' "$results"
}
calc() { awk "BEGIN {printf \"$1\", $2}"; }
num() { echo "$1" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta'; }

table="$work/table.md"
targets="$work/targets.md"
{
  echo "| input | direction | tool | median s | files/s | MB/s | peak MB | × cp | × $(label "${tools[1]}") |"
  echo "|---|---|---|---:|---:|---:|---:|---:|---:|"
} >"$table"

declare -A med
for set in "${sets[@]}"; do
  for fmt in srt vtt; do
    to=$([ "$fmt" = srt ] && echo vtt || echo srt)
    n=$(setinfo "$set-$fmt" 3); bytes=$(setinfo "$set-$fmt" 4); k=$(setinfo "$set-$fmt" 5)
    case "$set" in
      batch-*) what="$(num "$n") files of $(num "$cues_per_file") cues" ;;
      log-*) what="1 file of $(num "${set#log-}") cues" ;;
    esac
    what+=", $(calc '%.1f' "$bytes / 1e6") MB"
    base="$(median "$set-$fmt|${tools[1]}")"
    for tool in "${tools[@]}"; do
      t=$(median "$set-$fmt|$tool")
      name=$(label "$tool")
      if [ "$tool" = ffmpeg ]; then
        t=$(calc '%.4f' "$t * $n / $k")
        [ "$k" -lt "$n" ] && name+=" ($k files, scaled)"
      fi
      med["$set-$fmt|$tool"]=$t
      kb=$(peak_kb "$set-$fmt|$tool")
      printf '| %s | %s → %s | %s | %s | %s | %s | %s | %s | %s |\n' \
        "$what" "$fmt" "$to" "$name" "$(calc '%.3f' "$t")" \
        "$(calc "$([ "$n" -lt 10 ] && echo '%.2f' || echo '%.0f')" "$n / $t")" "$(calc '%.1f' "$bytes / 1e6 / $t")" \
        "$(calc '%.1f' "$kb / 1024")" \
        "$(calc '%.2f' "$t / ${med["$set-$fmt|cp"]}")" \
        "$(calc '%.2f' "$t / $base")" >>"$table"
    done
  done
done

# The targets that the converter has to meet, each with its figure from this run.
l1=${tools[1]}
verdict() { awk "BEGIN {print ($1) ? \"yes\" : \"no\"}"; }
{
  echo "| target | srt → vtt | vtt → srt | met |"
  echo "|---|---:|---:|---|"
  row() { # text expression-with-S-for-set... ; two values then the test
    printf '| %s | %s | %s | %s |\n' "$1" "$2" "$3" "$4"
  }
  b="batch-$files"; bb="batch-$files_big"; ls_="log-$cues_small"; lb="log-$cues_big"
  v1=(); v2=(); v3=(); v4=(); v5=(); v6=(); v7=()
  for fmt in srt vtt; do
    v1+=("$(calc '%.2f' "${med["$b-$fmt|$l1"]} / ${med["$b-$fmt|cp"]}")")
    v2+=("$(calc '%.2f' "${med["$b-$fmt|subsrt"]} / ${med["$b-$fmt|$l1"]}")")
    v3+=("$(calc '%.2f' "${med["$b-$fmt|lumaro"]} / ${med["$b-$fmt|$l1"]}")")
    v4+=("$(calc '%.2f' "${med["$lb-$fmt|subsrt"]} / ${med["$lb-$fmt|lumaro"]}")")
    v5+=("$(calc '%.2f' "$(peak_kb "$lb-$fmt|lumaro") * 1024 / $(setinfo "$lb-$fmt" 4)")")
    v6+=("$(calc '%.2f' "${med["$bb-$fmt|$l1"]} / ${med["$b-$fmt|$l1"]}")")
    v7+=("$(calc '%.2f' "${med["$lb-$fmt|lumaro"]} / ${med["$ls_-$fmt|lumaro"]}")")
  done
  row "$(num "$files") files: $(label "$l1") ÷ cp, at most 3" "${v1[0]}" "${v1[1]}" \
    "$(verdict "${v1[0]} <= 3 && ${v1[1]} <= 3")"
  row "$(num "$files") files: subsrt-ts ÷ $(label "$l1"), at least 5" "${v2[0]}" "${v2[1]}" \
    "$(verdict "${v2[0]} >= 5 && ${v2[1]} >= 5")"
  if [ "$has_jobs" -eq 1 ]; then
    row "$(num "$files") files: default jobs ÷ --jobs 1, below 1" "${v3[0]}" "${v3[1]}" \
      "$(verdict "${v3[0]} < 1 && ${v3[1]} < 1")"
  fi
  row "$(num "$cues_big") cues: subsrt-ts ÷ lumaro-convert, at least 5" "${v4[0]}" "${v4[1]}" \
    "$(verdict "${v4[0]} >= 5 && ${v4[1]} >= 5")"
  row "$(num "$cues_big") cues: lumaro-convert peak memory ÷ file size, at most 4" \
    "${v5[0]}" "${v5[1]}" "$(verdict "${v5[0]} <= 4 && ${v5[1]} <= 4")"
  row "growth, 4 × the files: time ratio ($(label "$l1")), at most 4.4" "${v6[0]}" "${v6[1]}" \
    "$(verdict "${v6[0]} <= 4.4 && ${v6[1]} <= 4.4")"
  row "growth, 4 × the cues: time ratio (lumaro-convert), at most 4.4" "${v7[0]}" "${v7[1]}" \
    "$(verdict "${v7[0]} <= 4.4 && ${v7[1]} <= 4.4")"
} >"$targets"

mode=$([ "$quick" -eq 1 ] && echo "quick mode: figures only check the script" || echo "full mode")
report="$builddir/compare-results.md"
{
  echo "bench/compare.sh, $mode; $(date -u '+%Y-%m-%d %H:%M UTC'); $cores cores," \
    "$(awk '/MemTotal/ {printf "%.0f GB", $2 / 1048576}' /proc/meminfo);" \
    "medians of $rounds round(s); load average $(cut -d ' ' -f 1-3 /proc/loadavg) at the end."
  echo "MB are 10⁶ bytes of input; peak MB is GNU time's largest resident set over the rounds."
  echo "The last two columns divide the row's time by that of cp and of $(label "${tools[1]}")."
  echo
  cat "$table"
  echo
  cat "$targets"
} >"$report"
echo
cat "$report"
say ""
say "Saved to $report"
