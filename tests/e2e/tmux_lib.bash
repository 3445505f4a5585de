# Shared by the tmux scripts in this directory (sourced, so not a test of its own):
# a private tmux server per run, a fresh copy of the demo, and a wrapper around the program
# that records how it ended and whether the terminal modes came back unchanged.
#   e2e_setup BINARY DEMO_DIR   then   e2e_start WIDTH HEIGHT [TERM]
set -euo pipefail
export LC_ALL=C.UTF-8
unset TMUX

e2e_setup() {
  BIN=$(realpath "${1:?usage: $0 VELDMARK_BINARY DEMO_DIR}")
  DEMO=$(realpath "${2:?usage: $0 VELDMARK_BINARY DEMO_DIR}")
  command -v tmux >/dev/null || { echo "FAIL: tmux is not installed"; exit 1; }
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/veldmark-e2e.XXXXXX")
  SOCK="veldmark-e2e-$$-$RANDOM"
  trap e2e_cleanup EXIT
  mkdir "$WORK/run"
  cp -R "$DEMO/." "$WORK/run/"
  chmod -R u+w "$WORK/run"
  # No user or system configuration, no status line: the pane is the whole window.
  printf 'set -g status off\nset -g history-limit 0\n' >"$WORK/tmux.conf"
  # The marker comes after the program has gone; the sleep keeps the pane (and its screen
  # state) there to be looked at until the server is killed.
  # Ctrl-C reaches the whole process group; the trap keeps the wrapper alive (a trapped
  # signal, unlike an ignored one, is back to its default action in the program).
  cat >"$WORK/wrapper.sh" <<EOF
trap 'true' INT
cd '$WORK/run'
before=\$(stty -g)
'$BIN'
rc=\$?
after=\$(stty -g)
echo "\$rc" >'$WORK/rc'
if [ "\$before" = "\$after" ]; then modes=same; else modes=changed; fi
echo "VELDMARK-ENDED rc=\$rc modes=\$modes"
exec sleep 600
EOF
}

e2e_cleanup() {
  tmux -L "$SOCK" kill-server 2>/dev/null || true
  # The server leaves its socket behind.
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$SOCK"
  rm -rf "$WORK"
}

tm() { tmux -L "$SOCK" "$@"; }

e2e_start() {
  local term=${3:-tmux-256color}
  printf 'set -g default-terminal %s\n' "$term" >>"$WORK/tmux.conf"
  tm -f "$WORK/tmux.conf" new-session -d -s e2e -x "$1" -y "$2" "bash '$WORK/wrapper.sh'"
}

capture() { tm capture-pane -p -N -t e2e >"$WORK/screen"; }

fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  cat "$WORK/screen" 2>/dev/null || true
  exit 1
}

# Waits up to 5 s for TEXT somewhere on the screen.
wait_for() {
  local i
  for ((i = 0; i < 100; i++)); do
    capture
    grep -qF -- "$1" "$WORK/screen" && return 0
    sleep 0.05
  done
  fail "did not see '$1'"
}

# The text at 1-based ROW and COL of the last capture. Cells the terminal cleared rather
# than wrote (erase to end of line) may be missing from the capture: they count as blanks.
text_at() {
  local line
  line=$(sed -n "${1}p" "$WORK/screen")
  line="$line$(printf '%*s' "$(($2 + $3))" '')"
  printf '%s' "${line:$(($2 - 1)):$3}"
}

expect_at() {
  local got
  got=$(text_at "$1" "$2" "${#3}")
  [ "$got" = "$3" ] || fail "row $1 col $2: expected '$3', got '$got'"
}

# In the graph view: KEY, then the channel range prompt answered with FIRST and LAST (empty
# for Enter alone, every point).
view_range() {
  tm send-keys -t e2e "$1"
  wait_for "First channel ? :"
  [ -n "$2" ] && tm send-keys -t e2e "$2"
  tm send-keys -t e2e Enter
  wait_for "Last channel  ? :"
  [ -n "$3" ] && tm send-keys -t e2e "$3"
  tm send-keys -t e2e Enter
}

pane_format() { tm display-message -p -t e2e "$1"; }

# After the program: status 0 unless told, modes restored, the alternate screen left, the
# cursor visible again, the cursor keys back in normal mode, and none of the menu left over.
expect_terminal_back() {
  local want=${1:-0}
  wait_for "VELDMARK-ENDED"
  [ "$(cat "$WORK/rc")" = "$want" ] || fail "exit status $(cat "$WORK/rc"), expected $want"
  grep -qF "VELDMARK-ENDED rc=$want modes=same" "$WORK/screen" || fail "terminal modes not restored"
  [ "$(pane_format '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}')" = "0 1 0" ] ||
    fail "terminal state (alternate cursor keypad): $(pane_format '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}')"
  if grep -qE 'File|Options|NONAME' "$WORK/screen"; then fail "program screen left on the terminal"; fi
}

MENU_BAR=(4 File 10 Show 16 X-Data 24 Y-Data 32 Function 42 Convert 51 Produce 60 Create 68 Options)

expect_menu_bar() {
  local i
  for ((i = 0; i < ${#MENU_BAR[@]}; i += 2)); do expect_at 2 "${MENU_BAR[i]}" "${MENU_BAR[i + 1]}"; done
}

# Esc highlights File > Quit, Enter runs it, and anything but Y declines saving.
quit_program() {
  tm send-keys -t e2e Escape
  sleep 0.1
  tm send-keys -t e2e Enter
  wait_for "Save NONAME.VLM (Y/N) ?"
  tm send-keys -t e2e n
}
