#!/usr/bin/env bash
# Every number of I, L, M, C and E on GAUSS.VLM reads in a real kitty exactly as the headless
# run writes it: at 80 x 25 in font sizes 10 and 11 (below 1:1, where the texts come as
# characters over the picture) and at 110 x 45, where the picture shows at its own size with
# its own letters. The screenshot is read by an OCR engine.
#   pixel_numbers_kitty.sh VELDMARK_BINARY DEMO_DIR
source "$(dirname "$0")/pixel_lib.bash"
pixel_setup numbers-kitty "$@"
command -v kitty >/dev/null || { echo "FAIL: kitty is not installed"; exit 1; }

start_kitty 80 25 -o font_size=10
read_view "kitty 80x25, font size 10"
x_stop "$KITTY_PID" kitty
start_kitty 80 25 -o font_size=11
read_view "kitty 80x25, font size 11"
x_stop "$KITTY_PID" kitty
start_kitty 110 45 -o font_size=10
read_view "kitty 110x45, the picture at its own size"
x_stop "$KITTY_PID" kitty
echo "PASS: every number of I, L, M, C and E read in kitty as the headless run wrote it"
