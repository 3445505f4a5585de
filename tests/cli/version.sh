#!/usr/bin/env bash
# --version prints the version the build declares, as "veldmark X.Y.Z", and exits 0; with
# --verbose it goes on with one "NAME VERSION" line per main library, each the version that
# the build found the library at (pkg-config, the packages' CMake files), in that order, and
# the compiler last. --verbose without --version is a usage error.
#   version.sh VELDMARK_BINARY VERSION [NAME=VERSION...]
set -uo pipefail
bin=${1:?usage: $0 VELDMARK_BINARY VERSION [NAME=VERSION...]}
version=${2:?usage: $0 VELDMARK_BINARY VERSION [NAME=VERSION...]}
shift 2
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

out=$("$bin" --version)
rc=$?
want="veldmark $version"
[ "$rc" -eq 0 ] || fail "exit status $rc"
[ "$out" = "$want" ] || fail "printed '$out', expected '$want'"
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "'$version' is not X.Y.Z"

verbose=$("$bin" --version --verbose)
rc=$?
[ "$rc" -eq 0 ] || fail "--version --verbose: exit status $rc"
expected=$want
for pair in "$@"; do expected+=$'\n'"${pair%%=*} ${pair#*=}"; done
[ "$(head -n -1 <<<"$verbose")" = "$expected" ] ||
  fail "--version --verbose printed:"$'\n'"$verbose"$'\n'"expected, before the compiler:"$'\n'"$expected"
[[ "$(tail -n 1 <<<"$verbose")" =~ ^compiler\ (g\+\+|clang)\ [0-9] ]] ||
  fail "the last line names no compiler: $(tail -n 1 <<<"$verbose")"
[ "$("$bin" --verbose --version)" = "$verbose" ] || fail "--verbose --version differs from --version --verbose"

"$bin" --verbose >/dev/null 2>&1
rc=$?
[ "$rc" -eq 2 ] || fail "--verbose alone: exit status $rc, expected 2"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
