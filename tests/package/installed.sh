#!/usr/bin/env bash
# What `make install` puts in place, in a scratch prefix: a stripped program that still runs,
# with no symbol table, no debug sections and no compiler notes.
#   installed.sh BUILD_DIR VERSION
set -euo pipefail
export LC_ALL=C.UTF-8
BUILD=$(realpath "${1:?usage: $0 BUILD_DIR VERSION}")
VERSION=${2:?usage: $0 BUILD_DIR VERSION}
PREFIX=$(mktemp -d "${TMPDIR:-/tmp}/veldmark-install.XXXXXX")
trap 'rm -rf "$PREFIX"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null
BIN="$PREFIX/bin/veldmark"
[ -x "$BIN" ] || { echo "FAIL: no bin/veldmark installed"; exit 1; }
sections=$(readelf -SW "$BIN" | grep -oE ' \.(symtab|debug_[a-z_]+|comment) ' | tr -d ' ' | sort -u | tr '\n' ' ') || true
[ -z "$sections" ] || fail "the installed program keeps $sections"
[ "$("$BIN" --version)" = "veldmark $VERSION" ] || fail "the stripped program says: $("$BIN" --version)"
# The readers' library, stripped too, and found by the installed program.
LIB=$(find "$PREFIX" -name veldmark-readers.so)
[ -n "$LIB" ] || fail "no veldmark-readers.so installed"
[ -z "$LIB" ] || ! readelf -SW "$LIB" | grep -qE ' \.(symtab|debug_[a-z_]+) ' || fail "$LIB keeps its symbols"
[ "$("$BIN" info --no-header "$(dirname "$0")/../fixtures/analysers/HalfMoonBay.n42" | cut -f5)" = 683658 ] ||
  fail "the installed program does not read an N42 file"
# The build tree keeps its symbols, for the debugger.
readelf -SW "$BUILD/veldmark" | grep -q ' \.symtab ' || fail "the built program lost its symbols"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
