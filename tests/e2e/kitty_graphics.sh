#!/usr/bin/env bash
# The graphics screen through the kitty graphics protocol in a real kitty under a virtual X
# server (software OpenGL). The program sizes the picture for the text area the window
# really has, never the terminal: at 80 x 25 cells it is smaller than the screen, and the
# picture comes shrunk, whole, with its header and one-pixel zero line; at 170 x 60 cells it
# comes at twice its size. Esc brings the menu back with nothing of the picture left.
#   kitty_graphics.sh VELDMARK_BINARY DEMO_DIR
source "$(dirname "$0")/x_lib.bash"
x_setup kitty "$@"
command -v kitty >/dev/null || { echo "FAIL: kitty is not installed"; exit 1; }
export LIBGL_ALWAYS_SOFTWARE=1

# The blue of the menu bar: kitty is given the VGA blue for it. Its other colours stay its
# own, so that the text screen's light cyan is not the picture's.
TERM_BLUE='#0000AA'
# Its bright yellow and light cyan, for the texts of a shrunk picture.
TERM_YELLOW='#FFFD00' TERM_CYAN='#14FFFF'

# Starts kitty with COLS x ROWS cells in a pinned font, no padding and no configuration of
# the machine; sets WIN and AREA ("W H X Y").
start_kitty() {
  (cd "$WORK" && exec kitty --config NONE -o font_family='DejaVu Sans Mono' -o font_size=10 \
    -o initial_window_width="$1c" -o initial_window_height="$2c" -o remember_window_size=no \
    -o window_padding_width=0 -o enable_audio_bell=no -o placement_strategy=top-left -o color4=#0000aa \
    "$BIN" --graphics=auto) >"$WORK/kitty.log" 2>&1 &
  KITTY_PID=$!
  PIDS+=("$KITTY_PID")
  WIN=$(x_window kitty) || { echo "skipped: kitty could not open a window: $(head -c 300 "$WORK/kitty.log")"; exit 77; }
  x_wait_menu
  WIN=$(x_window kitty) || fail "the kitty window went away"
  AREA=$(x_text_area "$WIN")
}
view_and_back() {
  x_open_view
  x_expect_view $AREA 0
  press Escape
  x_expect_menu_clean "the menu did not come back cleanly after the graph view"
}

start_kitty 80 25
read -r W H _ _ <<<"$AREA"
[ "$W" -lt 640 ] || [ "$H" -lt 480 ] || fail "the pinned font gave a text area of ${W}x${H}, not smaller than the picture"
view_and_back
x_stop "$KITTY_PID" kitty

start_kitty 170 60
view_and_back
echo "PASS: kitty graph view shrunk and enlarged to the text area and cleared"
