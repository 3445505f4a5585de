#!/usr/bin/env bash
# A run that opens no window and sounds no tone never loads SDL, one that makes no picture
# never loads cairo, libpng or libsixel, one that reads no CNF, MCA or N42 file never loads
# xylib or pugixml, and one that never starts the real terminal never loads ncurses or
# libtinfo: not for --version, not for a batch command, not for a headless session (the
# window tests show that a window loads SDL; a plot, a --png picture and --version --verbose
# here show that they load cairo, libpng and ncurses, and so that the looking works).
#   startup_libraries.sh VELDMARK_BINARY
set -uo pipefail
bin=$(realpath "${1:?usage: $0 VELDMARK_BINARY}")
work=$(mktemp -d "${TMPDIR:-/tmp}/veldmark-libs.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
printf 'MOLVIRA\r\n1 2\r\n2 5\r\n' >ONE.VLM
failures=0
# The libraries the dynamic loader opens for a run, by file name.
loaded() { LD_DEBUG=files "$@" 2>&1 >/dev/null | grep -o 'file=lib[^ ]*' | sort -u; }
expect_none() {  # what, then the command
  local what=$1 found
  shift
  found=$(loaded "$@" | grep -E 'file=lib(SDL2|cairo|png16|sixel|ncursesw|tinfo)')
  if [ -n "$found" ]; then
    echo "FAIL: $what loads" $found
    failures=$((failures + 1))
  fi
}
for args in "--version" "info ONE.VLM" "montecarlo --events 10 --seed 1 OUT.VLM"; do
  # shellcheck disable=SC2086
  expect_none "veldmark $args" "$bin" $args
done
# Nor xylib or pugixml, which come with the detector readers' library: only a file that wants
# one of its readers opens it.
readers=$(realpath "$(dirname "$0")/../fixtures/analysers/HalfMoonBay.n42")
for args in "--version" "info ONE.VLM"; do
  # shellcheck disable=SC2086
  found=$(loaded "$bin" $args | grep -E 'file=lib(xy|pugixml)')
  [ -z "$found" ] || { echo "FAIL: veldmark $args loads" $found; failures=$((failures + 1)); }
done
if ! loaded "$bin" info "$readers" | grep -q 'file=libpugixml'; then
  echo "FAIL: reading an N42 file does not load pugixml"
  failures=$((failures + 1))
fi
# Without that library beside it (or installed), the program still starts and reads its own
# files; an N42 file fails alone, with a reason that names the library.
mkdir alone && cp "$bin" alone/veldmark
alone/veldmark info ONE.VLM >/dev/null || { echo "FAIL: without the readers' library, info of a VLM file fails"; failures=$((failures + 1)); }
message=$(alone/veldmark info "$readers" 2>&1 >/dev/null)
if [[ "$message" != *"N42 XML: cannot be read: the detector readers' library cannot be loaded: "*"veldmark-readers.so"* ]]; then
  echo "FAIL: without the readers' library, an N42 file gives: $message"
  failures=$((failures + 1))
fi
"$bin" --init ws >/dev/null
cd ws && expect_none "a headless session" "$bin" --keys "{Esc}{Enter}n"
cd "$work" || exit 1
# --version --verbose names the ncurses it runs with, so it loads the library, and libtinfo
# with it.
verbose=$(loaded "$bin" --version --verbose)
for lib in libncursesw.so.6 libtinfo.so.6; do
  grep -qx "file=$lib" <<<"$verbose" || { echo "FAIL: --version --verbose does not load $lib"; failures=$((failures + 1)); }
done
"$bin" --version --verbose | grep -qE '^ncurses [0-9]+\.[0-9]+' || { echo "FAIL: --version --verbose names no ncurses version"; failures=$((failures + 1)); }
# Without ncurses (a file by its name that is no library, found first), the program in a
# terminal ends at once as for a terminal it cannot use: the message names the library, the
# exit status is 2, and nothing is written to the terminal that would switch its screen.
mkdir nocurses && printf 'not a library\n' >nocurses/libncursesw.so.6
session=$(TERM=xterm script -qec "LD_LIBRARY_PATH=$work/nocurses '$bin'; echo \"status \$?\"" /dev/null </dev/null | tr -d '\r')
if [[ "$session" != "veldmark: ncurses cannot be loaded: "*"libncursesw.so.6"*$'\n'"status 2" ]] || [[ "$session" == *$'\e'* ]]; then
  echo "FAIL: without ncurses, veldmark in a terminal gives: $(cat -v <<<"$session")"
  failures=$((failures + 1))
fi
if ! loaded "$bin" plot --out one.svg ONE.VLM | grep -q 'file=libcairo.so.2'; then
  echo "FAIL: veldmark plot does not load cairo"
  failures=$((failures + 1))
fi
[ -s one.svg ] || { echo "FAIL: veldmark plot wrote no picture"; failures=$((failures + 1)); }
cd ws || exit 1
if ! loaded "$bin" --keys "{Esc}{Enter}n" --png screen.png | grep -q 'file=libpng16.so.16'; then
  echo "FAIL: a --png picture does not load libpng"
  failures=$((failures + 1))
fi
[ -s screen.png ] || { echo "FAIL: --png wrote no picture"; failures=$((failures + 1)); }
# A library by that name that is no library, found first, stands for a system without it:
# the picture is not written, and the message names the library.
mkdir ../nopng && printf 'not a library\n' >../nopng/libpng16.so.16
message=$(LD_LIBRARY_PATH=../nopng "$bin" --keys "{Esc}{Enter}n" --png none.png 2>&1 >/dev/null)
if [ -e none.png ] || [[ "$message" != "veldmark: cannot write none.png: "*"libpng16.so.16"* ]]; then
  echo "FAIL: without libpng, --png gives: $message"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || exit 1
echo "PASS"
