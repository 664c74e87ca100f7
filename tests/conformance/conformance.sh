#!/usr/bin/env bash
# Converts the test fixtures, every file of the shared collection of other projects' subtitle
# files and a few hundred generated files in both directions, and reads every output back with
# readers that the project did not write: each WebVTT output with the W3C validator (npm
# package webvtt-parser), each SubRip output with Debian's python3-srt.
#   conformance.sh CONVERTER LUMARO_GEN SOURCE_DIR WORK_DIR
# Exits 77 (skipped) when node or the collection is missing.
set -euo pipefail
omzetter="$1"; gen="$2"; bron="$3"; werk="$4"
hier="$bron/tests/conformance"
corpus="$bron/../shared/corpus"
# One exact version, so that a new release of the validator cannot change the verdicts.
parser_versie=2.2.0

if ! command -v node >/dev/null; then
  echo "SKIPPED: node is missing (scripts/test.sh installs it)"
  exit 77
fi
if [ ! -d "$corpus" ]; then
  echo "SKIPPED: the shared collection of subtitle files was not found at $corpus"
  exit 77
fi
# Debian's python3-srt belongs to Debian's python3, whatever other python3 comes first.
python=/usr/bin/python3
if ! "$python" -c 'import srt' 2>/dev/null; then
  echo "python3-srt is missing: scripts/install-deps.sh installs it" >&2
  exit 1
fi

parser="$werk/node"
if [ "$(node -p "try { require('$parser/node_modules/webvtt-parser/package.json').version } catch (e) { '' }")" \
    != "$parser_versie" ]; then
  mkdir -p "$parser"
  (cd "$parser" && echo '{"private": true}' >package.json &&
    npm install --no-audit --no-fund --loglevel=error "webvtt-parser@$parser_versie" >/dev/null)
fi

rm -rf "$werk/gen" "$werk/uit"
mkdir -p "$werk/gen" "$werk/uit"
"$gen" --seed 12 --files 120 --cues 60 "$werk/gen/srt" >/dev/null
"$gen" --seed 12 --vtt --files 120 --cues 60 "$werk/gen/vtt" >/dev/null
"$python" "$hier/randgevallen.py" 12 120 "$werk/gen/rand"

lijst="$werk/invoer.tsv"
: >"$lijst"
voeg() { # NAME-PREFIX DIR [find tests...]
  local prefix="$1" map="$2"; shift 2
  find "$map" -type f "$@" -print0 | sort -z | while IFS= read -r -d '' f; do
    printf '%s/%s\t%s\n' "$prefix" "${f#"$map"/}" "$f" >>"$lijst"
  done
}
voeg data "$bron/tests/data"
voeg corpus "$corpus"
voeg gen "$werk/gen"

"$omzetter" "$lijst" "$werk/uit" >"$werk/conversies.jsonl"
node "$hier/webvtt.mjs" "$parser" "$werk/conversies.jsonl" "$werk/webvtt.tsv"
"$python" "$hier/oordeel.py" "$werk/conversies.jsonl" "$werk/webvtt.tsv" "$hier/uitzonderingen.tsv"
