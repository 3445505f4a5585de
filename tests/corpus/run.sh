#!/usr/bin/env bash
# Runs every key script of scripts.tsv headless and compares what it leaves (text screen with
# colours, tones, graphics texts, the picture and every file of the workspace) with the
# recording in expected/. With --record it writes the recordings instead.
#   run.sh PROGRAM SORTED_READDIR_LIBRARY [--record] [NAME...]
set -uo pipefail
program=$(realpath "$1") sorter=$(realpath "$2")
shift 2
record=0
if [[ ${1:-} == --record ]]; then record=1; shift; fi
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
load_gauss='{Down}{Enter}GAUSS.VLM{Enter}'
view='{Right}{Enter}'
failures=0 count=0

# What a run leaves, as one text: any change in behaviour changes it.
outcome() {
  local ws=$1 out=$2 rc=$3
  echo "## exit $rc"
  echo "## screen"; cat "$out/dump"
  echo "## tones"; cat "$out/tones"
  echo "## graphics texts"; cat "$out/gtext"
  echo "## picture $(sha256sum < "$out/png" | cut -c1-64)"
  echo "## files"
  (cd "$ws" && find . -type f | LC_ALL=C sort | while read -r f; do
     echo "$(sha256sum < "$f" | cut -c1-64) $f"; done)
}

while IFS=$'\t' read -r name workspace keys; do
  [[ -z $name || $name == \#* ]] && continue
  if (($# > 0)) && [[ " $* " != *" $name "* ]]; then continue; fi
  count=$((count + 1))
  keys=${keys//@G/$load_gauss}
  keys=${keys//@V/$view}
  ws=$work/$name/ws out=$work/$name/out
  mkdir -p "$ws" "$out"
  if [[ $workspace == demo ]]; then src=$here/../../demo; else src=$here/$workspace; fi
  cp -r "$src/." "$ws/"
  (cd "$ws" && LD_PRELOAD=$sorter "$program" --headless --keys "$keys" --seed 11 --dump "$out/dump" --attrs \
     --tones "$out/tones" --gtext "$out/gtext" --png "$out/png" >/dev/null 2>&1)
  rc=$?
  outcome "$ws" "$out" "$rc" > "$work/$name/outcome"
  expected=$here/expected/$name.txt
  if ((record)); then
    mkdir -p "$here/expected"
    cp "$work/$name/outcome" "$expected"
  elif ! diff -u "$expected" "$work/$name/outcome" > "$work/$name/diff"; then
    echo "CHANGED: $name"
    head -40 "$work/$name/diff"
    failures=$((failures + 1))
  fi
done < "$here/scripts.tsv"

if ((record)); then echo "recorded $count scripts"; exit 0; fi
echo "$((count - failures)) passed, $failures failed"
((failures == 0))
