#!/usr/bin/env bash
# The manual page renders without a single warning, both through groff with every warning
# on and through man as a reader at 80 columns gets it, and it names every option that
# --help lists, every form of --graphics and every key of the graph view.
#   manual_page.sh PAGE VELDMARK_BINARY
set -euo pipefail
export LC_ALL=C.UTF-8
page=$(realpath "${1:?usage: $0 PAGE VELDMARK_BINARY}")
bin=${2:?usage: $0 PAGE VELDMARK_BINARY}
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

warnings=$(groff -man -ww -z -Tutf8 "$page" 2>&1) || fail "groff failed"
[ -z "$warnings" ] || fail "groff: $warnings"
for width in 80 65; do
  warnings=$(MANWIDTH=$width man --warnings -l "$page" 2>&1 >/dev/null) || fail "man failed"
  [ -z "$warnings" ] || fail "man at $width columns: $warnings"
done

text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES; do
  grep -qx "$section" <<<"$text" || fail "no $section section"
done
while IFS= read -r line; do
  [ "${#line}" -le 80 ] || fail "wider than 80 columns: $line"
done <<<"$text"
while read -r option; do
  grep -qF -- "$option" <<<"$text" || fail "the page does not describe $option"
done < <("$bin" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)

# Every form of --graphics that the program takes, and every key of the graph view.
forms=$("$bin" --help | sed -n 's/.*--graphics TEXT:{\(.*\)}.*/\1/p' | tr ',' ' ')
[ -n "$forms" ] || fail "no --graphics forms in --help"
synopsis=$(sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' <<<"$text" | tr -d ' \n')
for form in $forms; do
  grep -qF -- "$form" <<<"$synopsis" || fail "the synopsis lacks --graphics $form"
  grep -qE -- "(^| )$form([ ,.)]|$)" <<<"$(sed -n '/^OPTIONS/,/^BATCH COMMANDS/p' <<<"$text")" ||
    fail "OPTIONS does not describe --graphics $form"
done
keys=$(sed -n '/^KEYS/,/^OPTIONS/p' <<<"$text")
for key in G S F I M C L E H; do
  grep -qE "^ {7}$key( |$)" <<<"$keys" || fail "KEYS lacks the graph view's key $key"
done

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
