#!/usr/bin/env bash
# The Debian package, taken apart as dpkg would install it: its fields, its files, the
# libraries its program needs, and its program run from the unpacked tree on its own:
# --version, --init in a fresh folder, and a short headless session in that workspace.
#   unpacked.sh BUILD_DIR DEMO_DIR VERSION
set -euo pipefail
export LC_ALL=C.UTF-8
BUILD=$(realpath "${1:?usage: $0 BUILD_DIR DEMO_DIR VERSION}")
DEMO=$(realpath "${2:?usage: $0 BUILD_DIR DEMO_DIR VERSION}")
VERSION=${3:?usage: $0 BUILD_DIR DEMO_DIR VERSION}
DEB="$BUILD/veldmark_${VERSION}_$(dpkg --print-architecture).deb"
[ -f "$DEB" ] || { echo "FAIL: $DEB was not built"; exit 1; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/veldmark-deb.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = veldmark ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$VERSION" ] || fail "Version: $(field Version)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
[ -n "$(field Description)" ] || fail "no Description"
# Depends comes from the libraries the program is linked with, versioned by their shlibs, and
# names the ones it loads when it needs them (SDL, cairo, libpng, libsixel, ncurses and its
# libtinfo).
depends=$(field Depends)
for lib in libc6 libncursesw6 libtinfo6 libpng16-16 libsixel1 libsdl2-2.0-0 libcairo2; do
  grep -qE "(^|, )$lib \(>= " <<<"$depends" || fail "Depends lacks a versioned $lib: $depends"
done
# The fit's linear algebra is compiled in: no BLAS, LAPACK or sparse solver at run time.
if grep -qiE "lapack|blas|atlas|cholmod|cxsparse|suitesparse|glog|gflags" <<<"$depends"; then
  fail "Depends names a numerical library the program does not use: $depends"
fi

ROOT="$WORK/root"
dpkg-deb -x "$DEB" "$ROOT"
for f in usr/bin/veldmark usr/share/man/man1/veldmark.1.gz usr/share/doc/veldmark/README.md \
  usr/share/doc/veldmark/copyright usr/share/doc/veldmark/changelog.gz \
  usr/share/bash-completion/completions/veldmark; do
  [ -f "$ROOT/$f" ] || fail "the package lacks /$f"
done
BIN="$ROOT/usr/bin/veldmark"
[ -x "$BIN" ] || { fail "/usr/bin/veldmark is not a program"; exit 1; }
needed=$(readelf -d "$BIN" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
if grep -qE "lib(lapack|blas|f77blas|cblas|atlas|openblas|cholmod|cxsparse|spqr|glog|gflags|gfortran|gomp|metis)" <<<"$needed"; then
  fail "the program needs a numerical library it does not use: $needed"
fi
man -l "$ROOT/usr/share/man/man1/veldmark.1.gz" 2>/dev/null | grep -q "veldmark - keyboard-driven" ||
  fail "the installed manual page does not render"

[ "$("$BIN" --version)" = "veldmark $VERSION" ] || fail "--version: $("$BIN" --version)"

# The program carries its workspace inside: nothing from the source tree is at hand here.
mkdir "$WORK/home"
(cd "$WORK/home" && "$BIN" --init spectra >"$WORK/init.out") || fail "--init: exit status $?"
grep -qx "Start it with:  cd spectra && veldmark" "$WORK/init.out" || fail "--init said: $(cat "$WORK/init.out")"
diff -r "$DEMO" "$WORK/home/spectra" >/dev/null || fail "the workspace differs from demo/"

# Load GAUSS.VLM and open the Show menu: the name at the top right, the preview of the
# spectrum from channel 100 to 300 below the menu.
(cd "$WORK/home/spectra" && "$BIN" --keys "{Down}{Enter}GAUSS.VLM{Enter}{Right}" --dump "$WORK/dump") ||
  fail "session: exit status $?"
[ "$(sed -n 1p "$WORK/dump" | cut -c67-75)" = GAUSS.VLM ] || fail "no GAUSS.VLM at the top right"
grep -qE '^ +100 +300 *$' "$WORK/dump" || fail "no preview from channel 100 to 300"
# Quit without saving: status 0, nothing written.
(cd "$WORK/home/spectra" && "$BIN" --keys "{Esc}{Enter}n") || fail "quit: exit status $?"
diff -r "$DEMO" "$WORK/home/spectra" >/dev/null || fail "the session changed the workspace"

# The readers that need xylib and pugixml come from the package's own library, found from the
# unpacked program: a CNF and an N42 file of one measurement (683,658 counts in 4,096 channels,
# as read independently in the fixtures' README).
[ -f "$ROOT/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/veldmark/veldmark-readers.so" ] ||
  fail "the package lacks the detector readers' library"
SPECTRA=$(realpath "$(dirname "$0")/../fixtures/analysers")
for f in HalfMoonBay.cnf HalfMoonBay.n42; do
  row=$("$BIN" info --no-header "$SPECTRA/$f" | cut -f2,5) || fail "info $f: exit status $?"
  [ "$row" = "$(printf '4096\t683658')" ] || fail "info $f: $row"
done

if [ "$failures" -ne 0 ]; then
  echo "--- dump:"
  cat "$WORK/dump" 2>/dev/null || true
  exit 1
fi
echo "PASS"
