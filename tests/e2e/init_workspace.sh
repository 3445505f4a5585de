#!/usr/bin/env bash
# Starting as a new user does: in an empty folder on a real terminal (a tmux pane) the
# program names --init after its error line, --init makes the workspace and the program then
# starts in it. And what --init leaves behind when it cannot finish: a read-only folder, and
# a disk that fails in the middle (the failing_io library preloaded): nothing, whatever
# step failed, and no temporary file.
#   init_workspace.sh VELDMARK_BINARY DEMO_DIR [FAILING_IO_LIBRARY]
source "$(dirname "$0")/tmux_lib.bash"
e2e_setup "$1" "$2"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
SHIM=$(realpath "${3:-$(dirname "$BIN")/libveldmark_failing_io.so}")
[ -f "$SHIM" ] || fail "$SHIM is not built"

# --- on a terminal: the hint, then --init, then the program in the new workspace ----------
EMPTY="$WORK/empty"
mkdir "$EMPTY"
cat >"$WORK/wrapper.sh" <<WRAPPER
cd '$EMPTY'
'$BIN' 2>'$WORK/stderr'
echo "\$?" >'$WORK/rc'
echo "VELDMARK-HINTED"
read -r _
'$BIN' --init >'$WORK/init.out' && '$BIN'
echo "VELDMARK-ENDED rc=\$?"
exec sleep 600
WRAPPER
e2e_start 80 25
wait_for "VELDMARK-HINTED"
# The error line is the program's own, on the terminal (standard output), exactly as it was.
expect_at 1 1 " Error 1 : Cannot find MOLVIRA.CFG file ... "
[ "$(cat "$WORK/rc")" = 0 ] || fail "exit status $(cat "$WORK/rc") without MOLVIRA.CFG"
# One more line, on standard error only.
[ "$(cat "$WORK/stderr")" = 'veldmark: this folder is not a workspace; "veldmark --init" makes it one' ] ||
  fail "standard error: '$(cat "$WORK/stderr")'"
tm send-keys -t e2e Enter
wait_for "Options"
expect_menu_bar
expect_at 1 67 "NONAME.VLM"
diff -r "$DEMO" "$EMPTY" >/dev/null || fail "the workspace made here differs from demo/"
quit_program
wait_for "VELDMARK-ENDED rc=0"

# A headless run says nothing of --init: its output is the dump, not the terminal.
mkdir "$WORK/empty2"
(cd "$WORK/empty2" && "$BIN" --headless --keys "" 2>"$WORK/stderr2") || fail "headless: exit status $?"
[ ! -s "$WORK/stderr2" ] || fail "headless standard error: $(cat "$WORK/stderr2")"

# --- what a failed --init leaves ------------------------------------------------------------
failures=0
check() {
  echo "FAIL [$CASE]: $*"
  failures=$((failures + 1))
}
# expect_refused TEXT: --init ended with status 1 and said TEXT; the folder holds its own
# file and nothing else.
expect_refused() {
  [ "$rc" = 1 ] || check "exit status $rc"
  grep -qF -- "$1" "$WORK/err" && grep -qF "nothing changed" "$WORK/err" || check "message: $(cat "$WORK/err")"
  local left
  left=$(cd "$TARGET" && find . -mindepth 1 ! -name MINE | tr '\n' ' ')
  [ -z "$left" ] || check "left behind: $left"
  [ "$(cat "$TARGET/MINE")" = mine ] || check "the folder's own file changed"
}
fresh_target() {
  rm -rf "$TARGET"
  mkdir "$TARGET"
  echo mine >"$TARGET/MINE"
  rc=0
}

TARGET="$WORK/disk"
# Five files, each written, synced, renamed into place and its folder synced (a failure of
# that last sync is moot: the file is complete): faults at the first, a middle
# and the last one (the configuration), into a new folder and into the current one.
for fault in FAILIO_WRITE_CALL=1 FAILIO_WRITE_CALL=3 FAILIO_WRITE_CALL=5 FAILIO_FSYNC_CALL=3 \
  FAILIO_RENAME_CALL=1 FAILIO_RENAME_CALL=5 "FAILIO_WRITE_CALL=4 FAILIO_ERRNO=EIO"; do
  for into in ws .; do
    CASE="$fault into $into"
    fresh_target
    # shellcheck disable=SC2086  # the fault is VAR=VALUE words
    (cd "$TARGET" && env FAILIO_DIR="$TARGET" $fault LD_PRELOAD="$SHIM" "$BIN" --init "$into" 2>"$WORK/err") || rc=$?
    case "$fault" in
      *EIO*) want="input/output error" ;;
      *) want="disk full" ;;
    esac
    expect_refused "$want"
  done
done

# A read-only folder (a read-only bind mount: the tests run as root, where permission bits do
# not stop a write).
probe="$WORK/probe"
mkdir -p "$probe"
if unshare -m sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && ! touch "$1/x"' sh "$probe" 2>/dev/null; then
  for into in ws .; do
    CASE="read-only folder, into $into"
    fresh_target
    unshare -m sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && cd "$1" && exec "$2" --init "$3"' \
      sh "$TARGET" "$BIN" "$into" 2>"$WORK/err" || rc=$?
    expect_refused "read-only file system"
  done
else
  echo "SKIP read-only folder: no read-only bind mount here (unshare -m / mount --bind -o ro refused)"
fi

[ "$failures" -eq 0 ] || { echo "FAIL: $failures check(s)"; exit 1; }
echo "PASS"
