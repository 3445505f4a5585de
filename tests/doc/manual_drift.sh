#!/usr/bin/env bash
# The manual page and the README keep up with the program: every key of the graph view's key
# help (as key H draws it), every --graphics value, every subcommand and every option that a
# subcommand's --help lists stand in the manual page; the graph view's keys of the manual
# page and of the README's key table are the key help's, with H (the help itself) besides.
#   manual_drift.sh VELDMARK_BINARY PAGE README DEMO_DIR
set -euo pipefail
export LC_ALL=C.UTF-8
bin=$(realpath "${1:?usage: $0 VELDMARK_BINARY PAGE README DEMO_DIR}")
page=$(realpath "${2:?usage: $0 VELDMARK_BINARY PAGE README DEMO_DIR}")
readme=$(realpath "${3:?usage: $0 VELDMARK_BINARY PAGE README DEMO_DIR}")
demo=$(realpath "${4:?usage: $0 VELDMARK_BINARY PAGE README DEMO_DIR}")
work=$(mktemp -d "${TMPDIR:-/tmp}/veldmark-drift.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# One sorted word a line.
words() { tr ' ,/' '\n\n\n' | sed '/^$/d' | sort -u; }

# The key help: load GAUSS.VLM, open the graph view, press H; its lines are "K = what" or
# "K,K = what" among the texts drawn on the graphics screen.
cp -R "$demo/." "$work/ws"
(cd "$work/ws" && "$bin" --keys '{Down}{Enter}GAUSS.VLM{Enter}{Right}{Enter}H' --gtext "$work/gtext")
help_keys=$(sed -nE 's/^[0-9]+ [0-9]+ ([A-Z](,[A-Z])*) += .*/\1/p' "$work/gtext" | words)
[ "$(wc -l <<<"$help_keys")" -ge 10 ] || fail "found only these keys in the key help: $help_keys"
wanted=$( (echo "$help_keys"; echo H) | sort -u)

# Neither hyphenated nor justified, so that every word stands whole with single spaces.
text=$(MANWIDTH=80 man --nh --nj -l "$page" 2>/dev/null)
section() { sed -n "/^$1/,/^[A-Z][A-Z ]*\$/p" <<<"$text"; }

# The graph view's keys in the manual page: the tags of its list, the words before the
# description column (or the whole line when the tag is too wide for it).
view_keys=$(section KEYS | sed -n '/^       In the graph view/,/^       Entry fields/p' |
  sed -nE 's/^       ([^ ].{0,12}[^ ])( {2,}.*)?$/\1/p; s/^       ([^ ])( {2,}.*)?$/\1/p' |
  words | grep -E '^[A-Z]$' || true)
[ "$view_keys" = "$wanted" ] ||
  fail "the manual page's graph view keys are $(echo $view_keys), the key help's and H: $(echo $wanted)"

# The README's table of the graph view: the keys in the first column of its rows.
readme_keys=$(awk '/^In the graph view/ { on = 1; next } on && /^\|/ { print; rows = 1; next } on && rows { exit }' \
  "$readme" | sed -nE 's/^\| ([^|]+) \|.*/\1/p' | words | grep -E '^[A-Z]$' || true)
[ "$readme_keys" = "$wanted" ] ||
  fail "the README's graph view keys are $(echo $readme_keys), the key help's and H: $(echo $wanted)"

# Every --graphics value, in the option's own paragraph and in the synopsis.
values=$("$bin" --help | sed -nE 's/.*--graphics [A-Z]+:\{([^}]*)\}.*/\1/p' | tr ',' '\n')
[ -n "$values" ] || fail "--help lists no --graphics values"
graphics_item=$(section OPTIONS | sed -n '/^       --graphics/,/^       --[a-z]/p')
synopsis=$(section SYNOPSIS | tr -d '\n' | tr -s ' ')
for v in $values; do
  grep -qw -- "$v" <<<"$graphics_item" || fail "the manual page's --graphics does not name $v"
  grep -qE -- "--graphics [a-z|]*\\b$v\\b" <<<"$synopsis" || fail "the synopsis' --graphics does not name $v"
done

# Every subcommand, in the synopsis and with its own paragraph; every option of its --help in
# that paragraph or in the section's opening that all of them share.
commands=$("$bin" help | sed -nE 's/^  ([a-z]+) .*/\1/p')
[ "$(wc -w <<<"$commands")" -ge 5 ] || fail "veldmark help lists only: $commands"
batch=$(section "BATCH COMMANDS")
shared=$(sed '/^       veldmark [a-z]/,$d' <<<"$batch")
for c in $commands; do
  grep -qw -- "$c" <<<"$synopsis" || fail "the synopsis does not name the subcommand $c"
  own=$(sed -n "/^       veldmark $c\\b/,/^       veldmark [a-z]/p" <<<"$batch")
  [ -n "$own" ] || { fail "the manual page has no paragraph for veldmark $c"; continue; }
  for option in $("$bin" "$c" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    [ "$option" = --help ] && continue  # "veldmark help" says what it does for every command
    grep -qF -- "$option" <<<"$own$shared" || fail "the manual page does not describe veldmark $c $option"
  done
done

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
