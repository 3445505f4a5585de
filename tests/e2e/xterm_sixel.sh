#!/usr/bin/env bash
# The graphics screen through sixel in a real xterm (VT340 mode) under a virtual X server:
# the main screen shows; the graph view of a demo spectrum shows its header, baseline and
# points as a sixel picture; the screen saver draws its landscape after a minute without a
# key; and each time a key brings the menu back with nothing of the picture left.
#   xterm_sixel.sh VELDMARK_BINARY DEMO_DIR
set -euo pipefail
BIN=$(realpath "${1:?usage: $0 VELDMARK_BINARY DEMO_DIR}")
DEMO=$(realpath "${2:?usage: $0 VELDMARK_BINARY DEMO_DIR}")
for tool in Xvfb xterm import convert xdotool; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/veldmark-sixel.XXXXXX")
cp -R "$DEMO/." "$WORK/"
chmod -R u+w "$WORK"
export DISPLAY=:$((50 + RANDOM % 400))
cleanup() {
  [ -n "${XTERM_PID:-}" ] && kill "$XTERM_PID" 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
(cd "$WORK" && exec xterm -ti vt340 -geometry 80x25+0+0 -fa Monospace -fs 10 \
  -xrm 'XTerm*decTerminalID: vt340' -xrm 'XTerm*numColorRegisters: 256' \
  -e "$BIN" --graphics=auto) >/dev/null 2>&1 &
XTERM_PID=$!

# The blue of xterm's own palette (the text screen is drawn in the terminal's colours).
TERM_BLUE='#0000EE'
# Sixel colours go out in percent, so the palette's 55 hex comes back as 54.
SIXEL_YELLOW='#FFFF54'
SIXEL_CYAN='#54FFFF'
shot() { import -window root "$WORK/shot.png" 2>/dev/null; }
# Pixels of a colour (as #RRGGBB) in a region WxH+X+Y of the last shot.
count() {
  convert "$WORK/shot.png" -crop "$2" +repage -fill black +opaque "$1" -fill white -opaque "$1" \
    -format '%[fx:round(mean*w*h)]' info:
}
fail() { cp "$WORK/shot.png" "${TMPDIR:-/tmp}/veldmark-sixel-failure.png" 2>/dev/null || true; echo "FAIL: $*"; exit 1; }

# The menu bar: yellow titles on blue, in the top rows of the text area.
ok=0
for _ in $(seq 50); do
  shot
  [ "$(count "$TERM_BLUE" 800x40+0+0)" -gt 500 ] && { ok=1; break; }
  sleep 0.2
done
[ $ok = 1 ] || fail "no menu bar on the screen"

# No window manager: keys go to the window under the pointer.
xdotool mousemove 200 200
press() { xdotool key "$@"; sleep 0.2; }

# File > Load GAUSS.VLM, then Show > View. In the picture (drawn 1:1 from the top left of
# the text area): the file name in yellow in the header, the baseline in light cyan across
# the screen at row 432 (the demo has the axes on), and the points.
press Down Return
xdotool type gauss.vlm
press Return Right Return
ok=0
for _ in $(seq 50); do
  shot
  [ "$(count "$SIXEL_YELLOW" 200x14+220+0)" -gt 20 ] && [ "$(count "$SIXEL_CYAN" 640x6+2+430)" -gt 500 ] && { ok=1; break; }
  sleep 0.2
done
[ $ok = 1 ] || fail "the graph view did not show its header and baseline"
[ "$(count '#FFFFFF' 630x400+10+20)" -gt 100 ] || fail "the graph view shows no points or curve"
press Escape
ok=0
for _ in $(seq 25); do
  shot
  [ "$(count "$TERM_BLUE" 800x40+0+0)" -gt 500 ] && [ "$(count "$SIXEL_CYAN" 640x6+2+430)" -lt 20 ] && { ok=1; break; }
  sleep 0.2
done
[ $ok = 1 ] || fail "the menu did not come back cleanly after the graph view"

# After the idle minute the saver draws a bolt every few seconds; catch the landscape,
# white, in the band of the picture where it lies.
sleep 60
ok=0
for _ in $(seq 200); do
  shot
  [ "$(count '#FFFFFF' 630x50+6+425)" -gt 200 ] && { ok=1; break; }
  sleep 0.1
done
[ $ok = 1 ] || fail "the screen saver's landscape never showed"

xdotool key Down
sleep 1
shot
[ "$(count "$TERM_BLUE" 800x40+0+0)" -gt 500 ] || fail "the menu did not come back"
[ "$(count '#FFFFFF' 630x50+6+425)" -lt 20 ] || fail "the picture was left on the text screen"
echo "PASS: sixel graph view and saver shown and cleared"
