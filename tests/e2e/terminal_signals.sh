#!/usr/bin/env bash
# SIGTERM, SIGHUP and a crash (SIGSEGV) end the program with the signal's own status, and
# the terminal is given back each time, as after Ctrl-C (terminal_interrupt.sh): modes,
# normal screen, cursor, cursor keys. The signals come from outside, at the menu.
source "$(dirname "$0")/tmux_lib.bash"
e2e_setup "$@"
ulimit -c 0  # the crash case: no core file
# A sanitizer build would report the crash itself and end with its own status.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0"

# signal | exit status the shell sees (128 + its number)
for row in "TERM 143" "HUP 129" "SEGV 139"; do
  read -r sig want <<<"$row"
  rm -f "$WORK/rc"
  e2e_start 80 25
  wait_for "Options"
  pane=$(pane_format '#{pane_pid}')
  pid=$(cat "/proc/$pane/task/$pane/children")
  [ -n "$pid" ] || fail "SIG$sig: the program's process not found"
  kill -"$sig" "$pid"
  expect_terminal_back "$want"
  # A fresh server for the next case: a new client can reach the old one while it dies.
  tm kill-server
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$SOCK"
  SOCK="$SOCK-next"
done
echo "PASS"
