#!/usr/bin/env bash
# The graphics screen through sixel in a real xterm (VT340 mode) under a virtual X server.
# Where the picture must be is worked out from the text area the window really has (fonts
# and their sizes differ between machines): at 80 x 25 cells the text area is smaller than
# the 640 x 480 screen, so the picture comes shrunk, whole, with its header and one-pixel
# zero line; a window of 170 x 60 cells is large enough for it to come at its own size or
# enlarged, as far as xterm's largest graphic allows. The screen
# saver draws its landscape after a minute without a key, and each time a key brings the
# menu back with nothing of the picture left.
#   xterm_sixel.sh VELDMARK_BINARY DEMO_DIR
source "$(dirname "$0")/x_lib.bash"
x_setup sixel "$@"
command -v xterm >/dev/null || { echo "FAIL: xterm is not installed"; exit 1; }

# The blue of xterm's own palette (the text screen is drawn in the terminal's colours).
TERM_BLUE='#0000EE'
# Its bright yellow and light cyan, for the texts of a shrunk picture.
TERM_YELLOW='#FFFF00' TERM_CYAN='#00FFFF'

# Starts xterm with COLSxROWS cells in a pinned font, and any further resources; sets WIN and
# AREA ("W H X Y").
start_xterm() {
  local geometry=$1
  shift
  (cd "$WORK" && exec xterm -ti vt340 -geometry "$geometry+0+0" -fa 'DejaVu Sans Mono' -fs 10 -b 0 \
    -xrm 'XTerm*decTerminalID: vt340' -xrm 'XTerm*numColorRegisters: 256' "$@" \
    -e "$BIN" --graphics=auto) >/dev/null 2>&1 &
  XTERM_PID=$!
  PIDS+=("$XTERM_PID")
  WIN=$(x_window xterm) || { echo "skipped: xterm could not open a window"; exit 77; }
  AREA=$(x_text_area "$WIN" -c)
  [ -n "$AREA" ] || fail "no text area in the xterm window"
  x_wait_menu
}

# One row of the text area stays free below a sixel picture, so drawing it never scrolls.
spare_row() { local w h; read -r w h _ _ <<<"$AREA"; echo $((h / $1)); }

# --- 80 x 25: smaller than the screen ---------------------------------------------------
start_xterm 80x25
read -r W H X Y <<<"$AREA"
[ "$W" -lt 640 ] || [ $((H - H / 25)) -lt 480 ] ||
  fail "the pinned font gave a text area of ${W}x${H}, not smaller than the picture"
x_open_view
x_expect_view $AREA "$(spare_row 25)"
read -r PW PH BASE <<<"$PICTURE"
press Escape
x_expect_menu_clean "the menu did not come back cleanly after the graph view"

# After the idle minute the saver draws a bolt every few seconds; catch the landscape,
# white, in the band of the picture where it lies (pixel rows 425..470 of the screen).
sleep 60
ok=0
band_top=$((Y + 425 * PH / 480)) band_height=$((45 * PH / 480))
for _ in $(seq 200); do
  shot
  [ "$(count '#FFFFFF' "${PW}x${band_height}+$X+$band_top")" -gt $((PW / 4)) ] && { ok=1; break; }
  sleep 0.1
done
[ $ok = 1 ] || fail "the screen saver's landscape never showed"
xdotool key Down
sleep 1
x_expect_menu_clean "the picture was left on the text screen after the saver"
[ "$(count '#FFFFFF' "${PW}x${band_height}+$X+$band_top")" -lt 20 ] || fail "the landscape was left on the text screen"
x_stop "$XTERM_PID" xterm

# --- 170 x 60: room for the picture at twice its size ------------------------------------
# xterm drops a sixel picture larger than its largest graphic (1000 x 1000 unless told) as a
# whole; the program asks for that limit and keeps within it. With 900 x 700 the picture
# comes at its own size, with 2000 x 2000 at twice that.
start_xterm 170x60 -xrm 'XTerm*maxGraphicSize: 900x700'
read -r W H X Y <<<"$AREA"
x_open_view
x_expect_view 900 700 "$X" "$Y" 0
[ "$PICTURE" = "640 480 432" ] || fail "the picture is $PICTURE, not 640 x 480 within xterm's limit"
press Escape
x_expect_menu_clean "the menu did not come back cleanly after the graph view at its own size"
x_stop "$XTERM_PID" xterm

start_xterm 170x60 -xrm 'XTerm*maxGraphicSize: 2000x2000'
x_open_view
x_expect_view $AREA "$(spare_row 60)"
press Escape
x_expect_menu_clean "the menu did not come back cleanly after the enlarged graph view"
echo "PASS: sixel graph view shrunk, at its own size and enlarged for the text area; saver shown and cleared"
