#!/usr/bin/env bash
# What it costs to start lumaro-convert for one small file, as scripts, `find -exec` and
# build systems call it: the processor time (user + system) of a process converting one
# SubRip file of 20 cues to WebVTT, against `cp -f` of the same file, and each one's peak
# memory. The two take turns, 40 runs each by default, so a slow spell hits them alike; the
# figures are medians, and the ratio is the goal's measure (at most 2).
#
#   bench/opstart.sh [--runs N] [LUMARO_CONVERT]
#
# Without a path it builds lumaro-convert in build-bench (Release) first. The times come from
# the kernel's account of each child (wait4), to the microsecond; the peak memory from GNU
# time in runs of their own, since a child of Python starts with Python's pages counted.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=40
if [ "${1:-}" = --runs ]; then
  runs=$2
  shift 2
fi
convert="${1:-}"
if [ -z "$convert" ]; then
  "$root/scripts/install-deps.sh"
  "$root/scripts/build.sh" "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DLUMARO_WINDOW=OFF \
    -DLUMARO_BENCH=OFF -- lumaro-convert
  convert="$root/build-bench/cli/lumaro-convert"
fi
python3 - "$convert" "$runs" <<'PY'
import os, statistics, subprocess, sys, tempfile

convert, runs = sys.argv[1], int(sys.argv[2])
work = tempfile.mkdtemp(prefix="lumaro-opstart-")
srt = os.path.join(work, "a.srt")
with open(srt, "w") as f:
    for i in range(20):
        f.write("%d\n00:00:%02d,000 --> 00:00:%02d,500\nLine %d of the film\n\n" % (i + 1, i, i, i))

def run(args):
    with open(os.devnull, "wb") as null:
        p = subprocess.Popen(args, stdout=null, stderr=null, cwd=work)
        _, status, use = os.wait4(p.pid, 0)
    if status != 0:
        sys.exit("failed: %s" % " ".join(args))
    return use.ru_utime + use.ru_stime

def peak(args):
    r = subprocess.run(["/usr/bin/time", "-f", "%M"] + args, cwd=work, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return int(r.stderr.split()[-1])

times = {"lumaro-convert": [], "cp -f": []}
commands = {"lumaro-convert": [convert, "--quiet", "--to", "vtt", srt],
            "cp -f": ["cp", "-f", srt, os.path.join(work, "b.srt")]}
for i in range(runs):
    order = ["lumaro-convert", "cp -f"] if i % 2 == 0 else ["cp -f", "lumaro-convert"]
    for name in order:
        times[name].append(run(commands[name]))
for name in times:
    kb = statistics.median(peak(commands[name]) for _ in range(5))
    print("%-15s %7.2f ms processor time (median of %d), peak memory %6.1f MB" % (
        name, 1000 * statistics.median(times[name]), runs, kb / 1024))
print("ratio           %7.2f" % (statistics.median(times["lumaro-convert"]) / statistics.median(times["cp -f"])))
for f in os.listdir(work):
    os.remove(os.path.join(work, f))
os.rmdir(work)
PY
