#!/usr/bin/env bash
# The kitty window grows and shrinks while the graph view is on: the picture follows it (4:3,
# its zero line where the size puts it), with nothing of the text screen left beside it.
#   kitty_resize.sh VELDMARK_BINARY DEMO_DIR
source "$(dirname "$0")/pixel_lib.bash"
x_setup kitty-resize "$@"
command -v kitty >/dev/null || { echo "FAIL: kitty is not installed"; exit 1; }
export LIBGL_ALWAYS_SOFTWARE=1

start_kitty 80 25 -o font_size=10
x_open_view
read -r W H _ _ <<<"$AREA"
cw=$((W / 80)) ch=$((H / 25))
x_expect_view $AREA 0
for cells in "150 50" "100 30" "80 25"; do
  read -r cols rows <<<"$cells"
  xdotool windowsize "$WIN" $((cols * cw)) $((rows * ch))
  sleep 1.5
  AREA=$(x_text_area "$WIN")
  read -r w h x y <<<"$AREA"
  x_expect_view "$w" "$h" "$x" "$y" 0
  read -r pw ph _ <<<"$PICTURE"
  # Beside the picture: black, no menu bar blue nor any text of the text screen.
  [ "$(count "$TERM_BLUE" "$((w - pw))x$h+$((x + pw))+$y")" -lt 5 ] || fail "the menu bar shows beside the picture at ${cols}x${rows}"
  [ "$(count '#FFFFFF' "$((w - pw))x$h+$((x + pw))+$y")" -lt 5 ] || fail "white beside the picture at ${cols}x${rows}"
  echo "resized to ${cols}x${rows}: picture ${pw}x${ph}"
done
x_stop "$KITTY_PID" kitty
echo "PASS: the kitty picture follows the window as it grows and shrinks"
