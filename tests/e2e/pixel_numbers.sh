#!/usr/bin/env bash
# Every number of the graph view reads in a real pixel terminal exactly as the headless run
# writes it (--gtext): xterm (sixel) and kitty at their default 80 x 25 sizes, in a smaller
# font, and large enough for the picture at its own size. I (150..250) and L on GAUSS.VLM;
# the screenshot is read by an OCR engine. Then the xterm window grows and shrinks in the
# view: the picture follows it, 4:3 with its zero line, on black with no white around it.
#   pixel_numbers.sh VELDMARK_BINARY DEMO_DIR
source "$(dirname "$0")/x_lib.bash"
x_setup numbers "$@"
for tool in xterm kitty tesseract; do command -v $tool >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }; done
export LIBGL_ALWAYS_SOFTWARE=1

KEYS_VIEW='{Down}{Enter}GAUSS.VLM{Enter}{Right}{Enter}'
# The texts the screen must show, from a headless run of the same keys in a fresh workspace.
headless_texts() {
  local ws
  ws=$(mktemp -d "$WORK/headless.XXXXXX")
  cp -R "$DEMO/." "$ws/"
  chmod -R u+w "$ws"
  (cd "$ws" && "$BIN" --headless --keys "$KEYS_VIEW$1" --gtext "$WORK/gtext") || fail "headless run failed"
  cut -d' ' -f3- "$WORK/gtext"
}
INTEGRAL=$(headless_texts 'I150{Enter}250{Enter}' | grep -E '^(Total|Medium) ')
FIT=$(headless_texts 'I150{Enter}250{Enter}L{Enter}{Enter}{Enter}' | grep -E '^(X\^2 Reduced|[AB]) ')
[ "$(wc -l <<<"$INTEGRAL")" = 3 ] && [ "$(wc -l <<<"$FIT")" = 3 ] || fail "the headless run did not show the integral and the fit"

# Reads the top W x H pixels of the text area at X,Y and checks that every line of $1 is on it,
# every digit.
expect_read() {
  local w=$1 h=$2 x=$3 y=$4 lines=$5 what=$6
  convert "$WORK/shot.png" -crop "${w}x${h}+$x+$y" +repage -colorspace gray -negate -resize 400% "$WORK/ocr.png"
  tesseract "$WORK/ocr.png" - --psm 6 \
    -c tessedit_char_whitelist='0123456789.+-=:>^?()/ ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz' \
    >"$WORK/ocr.txt" 2>/dev/null
  "$PY" - "$WORK/ocr.txt" "$lines" <<'PY' || fail "$what: $(cat "$WORK/missing")"
import re, sys
seen = [re.sub(r"\s+", " ", l).strip() for l in open(sys.argv[1])]
missing = []
for want in sys.argv[2].split("\n"):
    want = re.sub(r"\s+", " ", want).strip()
    # Every number of the line, whole and in order, on one line read; the OCR engine may
    # misread a letter or add a stray mark ("+:" for ":"), which the numbers do not care for.
    numbers = re.findall(r"[0-9]+(?:\.[0-9]+)?", want)
    def holds(line):
        read = iter(re.findall(r"[0-9]+(?:\.[0-9]+)?", line))
        return all(any(n == r for r in read) for n in numbers)
    if not any(holds(l) for l in seen):
        missing.append(want)
open(sys.argv[1].replace("ocr.txt", "missing"), "w").write(
    "not read: " + " | ".join(missing) + "; read: " + " | ".join(l for l in seen if l))
sys.exit(1 if missing else 0)
PY
}

# I then L in the view, each screen read; $1 names the terminal and its size.
read_view() {
  local w h x y
  read -r w h x y <<<"$AREA"
  x_open_view
  sleep 1.5
  press i
  xdotool type 150
  press Return
  xdotool type 250
  press Return
  sleep 1.5
  shot
  expect_read "$w" "$h" "$x" "$y" "$INTEGRAL" "$1, integral"
  press l Return Return Return
  sleep 2
  shot
  expect_read "$w" "$h" "$x" "$y" "$FIT" "$1, fit"
  press Escape
  press Escape
  echo "read: $1 ($w x $h)"
}

start_xterm() {
  (cd "$WORK" && exec xterm -ti vt340 -xrm 'XTerm*decTerminalID: vt340' -xrm 'XTerm*numColorRegisters: 256' "$@" \
    -e "$BIN" --graphics=auto) >/dev/null 2>&1 &
  XTERM_PID=$!
  PIDS+=("$XTERM_PID")
  WIN=$(x_window xterm) || { echo "skipped: xterm could not open a window"; exit 77; }
  AREA=$(x_text_area "$WIN" -c)
  TERM_BLUE='#0000EE' TERM_YELLOW='#FFFF00' TERM_CYAN='#00FFFF'
  x_wait_menu
}
start_kitty() {
  (cd "$WORK" && exec kitty --config NONE -o initial_window_width="$1c" -o initial_window_height="$2c" \
    -o remember_window_size=no -o window_padding_width=0 -o enable_audio_bell=no -o placement_strategy=top-left \
    -o color4=#0000aa "${@:3}" "$BIN" --graphics=auto) >"$WORK/kitty.log" 2>&1 &
  KITTY_PID=$!
  PIDS+=("$KITTY_PID")
  WIN=$(x_window kitty) || { echo "skipped: kitty could not open a window"; exit 77; }
  TERM_BLUE='#0000AA' TERM_YELLOW='#FFFD00' TERM_CYAN='#14FFFF'
  x_wait_menu
  WIN=$(x_window kitty) || fail "the kitty window went away"
  AREA=$(x_text_area "$WIN")
}

start_xterm -geometry 80x25+0+0
read_view "xterm 80x25, its own font"
x_stop "$XTERM_PID" xterm
start_xterm -geometry 80x25+0+0 -fa Monospace -fs 10
read_view "xterm 80x25, Monospace 10"
x_stop "$XTERM_PID" xterm
start_xterm -geometry 120x45+0+0
read_view "xterm 120x45, the picture at its own size"
x_stop "$XTERM_PID" xterm

start_kitty 80 25 -o font_size=10
read_view "kitty 80x25, font size 10"
x_stop "$KITTY_PID" kitty
start_kitty 80 25 -o font_size=11
read_view "kitty 80x25, font size 11"
x_stop "$KITTY_PID" kitty
start_kitty 110 45 -o font_size=10
read_view "kitty 110x45, the picture at its own size"
x_stop "$KITTY_PID" kitty

# --- resizing xterm in the view -------------------------------------------------------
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
echo "PASS: every number of I and L read as the headless run wrote it, in xterm and kitty; the picture follows the xterm window"
