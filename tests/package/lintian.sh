#!/usr/bin/env bash
# Lintian's verdict on the Debian package, with every check it has (pedantic ones and
# information included): not one error or warning. What it says besides is shown.
#   lintian.sh BUILD_DIR VERSION
set -uo pipefail
export LC_ALL=C.UTF-8
BUILD=${1:?usage: $0 BUILD_DIR VERSION}
VERSION=${2:?usage: $0 BUILD_DIR VERSION}
DEB="$BUILD/veldmark_${VERSION}_$(dpkg --print-architecture).deb"
[ -f "$DEB" ] || { echo "FAIL: $DEB was not built"; exit 1; }
command -v lintian >/dev/null || { echo "FAIL: no lintian (scripts/setup-deps installs it)"; exit 1; }
# As root lintian says it would rather not run so; that line is no finding.
report=$(lintian --pedantic --display-info --display-experimental "$DEB" 2>&1 |
  grep -v '^running with root privileges is not recommended!$')
[ -z "$report" ] || echo "$report"
if grep -qE '^[EW]: ' <<<"$report"; then
  echo "FAIL: lintian reports errors or warnings"
  exit 1
fi
echo "PASS"
