#!/usr/bin/env bash
# --version prints the version the build declares, as "veldmark X.Y.Z", and exits 0.
#   version.sh VELDMARK_BINARY VERSION
set -uo pipefail
out=$("${1:?usage: $0 VELDMARK_BINARY VERSION}" --version)
rc=$?
want="veldmark ${2:?usage: $0 VELDMARK_BINARY VERSION}"
[ "$rc" -eq 0 ] || { echo "FAIL: exit status $rc"; exit 1; }
[ "$out" = "$want" ] || { echo "FAIL: printed '$out', expected '$want'"; exit 1; }
[[ "$2" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "FAIL: '$2' is not X.Y.Z"; exit 1; }
echo "PASS"
