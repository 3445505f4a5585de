#!/usr/bin/env bash
# Every number of I, L, M, C and E on GAUSS.VLM reads in a real xterm (sixel) exactly as the
# headless run writes it: at its default 80 x 25 in its own font, in a larger font (both
# below 1:1, where the texts come as characters) and large enough for the picture at its own
# size, where they are the picture's own letters. The screenshot is read by an OCR engine.
#   pixel_numbers_xterm.sh VELDMARK_BINARY DEMO_DIR
source "$(dirname "$0")/pixel_lib.bash"
pixel_setup numbers-xterm "$@"
command -v xterm >/dev/null || { echo "FAIL: xterm is not installed"; exit 1; }

start_xterm -geometry 80x25+0+0
read_view "xterm 80x25, its own font"
x_stop "$XTERM_PID" xterm
start_xterm -geometry 80x25+0+0 -fa Monospace -fs 10
read_view "xterm 80x25, Monospace 10"
x_stop "$XTERM_PID" xterm
start_xterm -geometry 120x45+0+0
read_view "xterm 120x45, the picture at its own size"
x_stop "$XTERM_PID" xterm
echo "PASS: every number of I, L, M, C and E read in xterm as the headless run wrote it"
