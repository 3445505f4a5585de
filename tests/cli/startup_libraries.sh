#!/usr/bin/env bash
# A run that opens no window and sounds no tone never loads SDL: not for --version, not for a
# batch command, not for a headless session (the window tests show that a window loads it).
#   startup_libraries.sh VELDMARK_BINARY
set -uo pipefail
bin=$(realpath "${1:?usage: $0 VELDMARK_BINARY}")
work=$(mktemp -d "${TMPDIR:-/tmp}/veldmark-libs.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
printf 'MOLVIRA\r\n1 2\r\n' >ONE.VLM
failures=0
loads_sdl() { LD_DEBUG=files "$@" 2>&1 >/dev/null | grep -q 'file=libSDL2'; }
for args in "--version" "info ONE.VLM" "montecarlo --events 10 --seed 1 OUT.VLM"; do
  # shellcheck disable=SC2086
  if loads_sdl "$bin" $args; then
    echo "FAIL: veldmark $args loads SDL"
    failures=$((failures + 1))
  fi
done
"$bin" --init ws >/dev/null
if (cd ws && loads_sdl "$bin" --keys "{Esc}{Enter}n"); then
  echo "FAIL: a headless session loads SDL"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || exit 1
echo "PASS"
