#!/usr/bin/env bash
# The bash completion offers the commands, and for each command every option its --help
# lists, and the choices of --format.
#   completion.sh SCRIPT VELDMARK_BINARY
set -euo pipefail
script=${1:?usage: $0 SCRIPT VELDMARK_BINARY}
bin=${2:?usage: $0 SCRIPT VELDMARK_BINARY}
# shellcheck source=/dev/null
source "$script"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  _veldmark
  printf '%s\n' "${COMPREPLY[@]}"
}

[ "$(complete_words veldmark in | tr '\n' ' ')" = "info integral " ] || fail "commands: $(complete_words veldmark in)"
for command in info integral fit convert montecarlo; do
  offered=$(complete_words veldmark "$command" --)
  while read -r option; do
    grep -qx -- "$option" <<<"$offered" || fail "$command: $option is not offered"
  done < <("$bin" "$command" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
done
offered=$(complete_words veldmark --)
while read -r option; do
  grep -qx -- "$option" <<<"$offered" || fail "the program's $option is not offered"
done < <("$bin" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
[ "$(complete_words veldmark info --format t | tr '\n' ' ')" = "tsv table " ] || fail "--format choices"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
