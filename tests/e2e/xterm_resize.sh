#!/usr/bin/env bash
# The xterm window grows and shrinks while the graph view is on: the sixel picture follows it
# (4:3, its zero line where the size puts it), on black, with no white beside or below it.
#   xterm_resize.sh VELDMARK_BINARY DEMO_DIR
source "$(dirname "$0")/pixel_lib.bash"
x_setup resize "$@"
command -v xterm >/dev/null || { echo "FAIL: xterm is not installed"; exit 1; }

# Sizes in whole cells (a window manager would round them so too): 6 x 13 pixels a cell in
# xterm's own font, less the 2-pixel border on each side.
start_xterm -geometry 80x25+0+0
x_open_view
read -r W H X Y <<<"$AREA"
cw=$(((W - 4) / 80)) ch=$(((H - 4) / 25))
for cells in "150 50" "100 30" "80 25"; do
  read -r cols rows <<<"$cells"
  xdotool windowsize "$WIN" $((cols * cw + 4)) $((rows * ch + 4))
  sleep 1.5
  AREA=$(x_text_area "$WIN" -c)
  read -r w h x y <<<"$AREA"
  # The picture keeps clear of the last text row; inside the border, only whole cells.
  x_expect_view $((w - 4)) $((h - 4)) $((x + 2)) $((y + 2)) "$ch"
  read -r pw ph _ <<<"$PICTURE"
  # Nothing white beside or below the picture, anywhere in the cells of the terminal.
  [ "$(count '#FFFFFF' "$((w - 4 - pw))x$((h - 4))+$((x + 2 + pw))+$((y + 2))")" -lt 5 ] ||
    fail "white beside the picture at ${cols}x${rows}"
  [ "$(count '#FFFFFF' "${pw}x$((h - 4 - ph))+$((x + 2))+$((y + 2 + ph))")" -lt 5 ] ||
    fail "white below the picture at ${cols}x${rows}"
  echo "resized to ${cols}x${rows}: picture ${pw}x${ph}"
done
x_stop "$XTERM_PID" xterm
echo "PASS: the sixel picture follows the xterm window as it grows and shrinks, on black"
