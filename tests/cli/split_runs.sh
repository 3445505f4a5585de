#!/usr/bin/env bash
# Every row of a batch command stands on its own, so runs over parts of the files give, put
# together, the output of one run: GNU parallel's runs (order aside), and the slices of a
# --files-from list as a job array would run them (in order, exactly).
#   split_runs.sh VELDMARK_BINARY
set -euo pipefail
bin=$(realpath "${1:?usage: $0 VELDMARK_BINARY}")
work=$(mktemp -d "${TMPDIR:-/tmp}/veldmark-split.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

mkdir runs
for seed in $(seq 1 24); do
  "$bin" montecarlo --events 4000 --seed "$seed" --function 6+2 --params 500,200,12,20 "runs/R$seed.VLM" >/dev/null
done
ls runs/*.VLM >list

for command in "fit --range 150 250" "info" "integral --range 180 220"; do
  # shellcheck disable=SC2086
  "$bin" $command --no-header --files-from list >one.tsv
  # shellcheck disable=SC2086
  parallel --will-cite --jobs 4 -X "$bin" $command --no-header ::: runs/*.VLM >parallel.tsv
  cmp -s <(sort one.tsv) <(sort parallel.tsv) || fail "$command: GNU parallel's runs differ from one run"

  split -n l/5 -d list slice.
  : >slices.tsv
  for slice in slice.*; do
    # shellcheck disable=SC2086
    "$bin" $command --no-header --files-from "$slice" >>slices.tsv
  done
  cmp -s one.tsv slices.tsv || fail "$command: the slices put together differ from one run"
  rm slice.*
done
[ "$(wc -l <one.tsv)" -eq 24 ] || fail "not a row per file"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
