#!/usr/bin/env bash
# The window at rest costs next to nothing: --window under a virtual X server, at the menus
# (where the cursor blinks) and in the graph view, each for 10 s, under 0.5 % of one CPU.
#   window_idle.sh VELDMARK_BINARY DEMO_DIR
source "$(dirname "$0")/x_lib.bash"
x_setup idle "$@"

(cd "$WORK" && exec "$BIN" --window --mute) >"$WORK/window.log" 2>&1 &
APP=$!
PIDS+=("$APP")
WIN=$(x_window VELDMARK) || { echo "skipped: no window: $(head -c 300 "$WORK/window.log")"; exit 77; }
sleep 2
xdotool mousemove 400 400

# Clock ticks the program used (all its threads), user and system.
ticks() { awk '{print $14 + $15}' "/proc/$APP/stat"; }
# Fails when the program used 0.5 % of a CPU or more over 10 s; $1 says where it was.
expect_idle() {
  local before after hz limit
  hz=$(getconf CLK_TCK)
  limit=$((hz * 10 * 5 / 1000))  # 0.5 % of 10 s
  before=$(ticks)
  sleep 10
  after=$(ticks)
  echo "$1: $((after - before)) clock ticks in 10 s (the limit is $limit, $hz a second)"
  [ $((after - before)) -lt "$limit" ] || fail "$1: $((after - before)) ticks in 10 s, 0.5 % is $limit"
}

expect_idle "at the menus"
x_open_view
sleep 2
expect_idle "in the graph view"
echo "PASS: the window idles under 0.5 % of a CPU at the menus and in the graph view"
