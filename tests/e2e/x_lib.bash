# Shared by the scripts that run the program in a real X terminal (sourced, so not a test of
# its own): a private X server (its display number chosen by the server, so parallel runs
# never meet), screenshots, and where the graph view's picture must be in a text area of the
# size the terminal really has, whatever its font gives.
#   x_setup NAME BINARY DEMO_DIR, then start a terminal: x_window, x_text_area, x_wait_menu,
#   x_open_view, x_expect_view, x_expect_menu_clean, x_stop
set -euo pipefail

x_setup() {
  NAME=$1
  BIN=$(realpath "${2:?usage: $0 VELDMARK_BINARY DEMO_DIR}")
  DEMO=$(realpath "${3:?usage: $0 VELDMARK_BINARY DEMO_DIR}")
  PY=/usr/bin/python3
  for tool in Xvfb import convert xdotool xwininfo "$PY"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
  done
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/veldmark-$NAME.XXXXXX")
  cp -R "$DEMO/." "$WORK/"
  chmod -R u+w "$WORK"
  PIDS=()
  trap x_cleanup EXIT
  # A fixed resolution, so fonts given in points come out the same size everywhere.
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -dpi 96 -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
  XVFB_PID=$!
  local _
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
  [ -s "$WORK/display" ] || { echo "FAIL: the X server did not start"; exit 1; }
  export DISPLAY=":$(head -1 "$WORK/display")"
}

x_cleanup() {
  local pid
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}

shot() { import -window root "$WORK/shot.png" 2>/dev/null; }
# Pixels of a colour (#RRGGBB, give or take a step: sixel colours go out in percent) in a
# region WxH+X+Y of the last shot.
count() {
  convert "$WORK/shot.png" -crop "$2" +repage -fuzz 1.5% -fill black +opaque "$1" -fill white -opaque "$1" \
    -format '%[fx:round(mean*w*h)]' info:
}
fail() {
  local keep="${TMPDIR:-/tmp}/veldmark-$NAME-failure.png"
  cp "$WORK/shot.png" "$keep" 2>/dev/null || true
  echo "FAIL: $* (screenshot: $keep)"
  exit 1
}

# Pixels of the screen's colour $1 in region $2, drawn either in the picture (the VGA colour)
# or as a character of a shrunk picture's texts, in the terminal's own colour $3.
count_text() {
  echo $(($(count "$1" "$2") + $(count "$3" "$2")))
}

# Waits up to 10 s for the one window of class $1; prints its id.
x_window() {
  local _ id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --class "$1" 2>/dev/null | head -1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

press() { xdotool key "$@"; sleep 0.2; }

# Waits up to 10 s for the menu bar: yellow titles on TERM_BLUE (the terminal's blue), in the
# top rows of the screen; then puts the pointer on the terminal, where keys go to without a
# window manager.
x_wait_menu() {
  local ok=0 _
  for _ in $(seq 50); do
    shot
    [ "$(count "$TERM_BLUE" 400x30+0+0)" -gt 500 ] && { ok=1; break; }
    sleep 0.2
  done
  [ $ok = 1 ] || fail "no menu bar on the screen"
  xdotool mousemove 100 100
}

# The menu is back, and no light cyan of the picture is left anywhere in the text area AREA;
# fails with $1 after 5 s.
x_expect_menu_clean() {
  local ok=0 _ w h x y
  read -r w h x y <<<"$AREA"
  for _ in $(seq 25); do
    shot
    [ "$(count "$TERM_BLUE" 400x30+0+0)" -gt 500 ] && [ "$(count '#55FFFF' "${w}x${h}+$x+$y")" -lt 20 ] && {
      ok=1
      break
    }
    sleep 0.2
  done
  [ $ok = 1 ] || fail "$1"
}

# File > Load GAUSS.VLM, then Show > View.
x_open_view() {
  press Down Return
  xdotool type gauss.vlm
  press Return Right Return
}

# Ends terminal process $1 and waits until windows of class $2 are gone.
x_stop() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
  local _
  for _ in $(seq 50); do xdotool search --class "$2" >/dev/null 2>&1 || break; sleep 0.1; done
}

# "W H X Y": the size of window $1 (or of its one child, the text area of an xterm, with -c)
# and its position on the screen.
x_text_area() {
  local id=$1
  if [ "${2:-}" = -c ]; then
    # "     0x20001f (has no name): ()  640x425+0+0  +1+1"
    xwininfo -children -id "$id" | sed -nE 's/.*\)  ([0-9]+)x([0-9]+)[+-][0-9]+[+-][0-9]+  \+(-?[0-9]+)\+(-?[0-9]+).*/\1 \2 \3 \4/p' | head -1
  else
    xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
      /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w, h, x, y}'
  fi
}

# Where the 640 x 480 picture goes in a text area of W x H pixels (less SPARE pixels kept free
# at the bottom): shrunk to fit with its shape kept when the area is smaller, else enlarged by
# the largest whole factor. Prints "PW PH" and then, for pixel rows and columns of the screen,
# the rows and columns of the picture that show them: BASE (the zero line, row 432), the
# name's box (256..356 x 0..9) and the readout's rows (460..469).
x_layout() {
  "$PY" - "$@" <<'PY'
import sys
w, h, spare = (int(v) for v in sys.argv[1:4])
h -= spare
if w >= 640 and h >= 480:
    k = min(w // 640, h // 480)
    pw, ph = 640 * k, 480 * k
elif w * 480 <= h * 640:
    pw, ph = w, max(1, w * 480 // 640)
else:
    pw, ph = max(1, h * 640 // 480), h
def at(p, size, n):  # the (last) pixel of the picture that shows pixel p of the screen
    return max(i for i in range(n) if i * size // n <= p)
print(pw, ph)
print(at(432, 480, ph), at(0, 480, ph), at(9, 480, ph), at(256, 640, pw), at(356, 640, pw),
      at(460, 480, ph), at(469, 480, ph))
PY
}

# Checks the graph view of GAUSS.VLM (axes on) at the place worked out for a text area of
# "W H X Y" (less SPARE pixels): the light cyan zero line across the whole picture width and
# nowhere below the picture, the yellow name in the header, the readout at the bottom; gives
# up after 10 s. The light cyan of the zero line comes as #55FFFF (kitty) or #54FFFF (sixel);
# the texts of a shrunk picture come in the terminal's own yellow and light cyan, TERM_YELLOW
# and TERM_CYAN.
x_expect_view() {
  local w=$1 h=$2 x=$3 y=$4 spare=$5 pw ph base top bottom left right rtop rbottom ok=0 _
  local layout
  layout=$(x_layout "$w" "$h" "$spare")
  read -r pw ph <<<"$(sed -n 1p <<<"$layout")"
  read -r base top bottom left right rtop rbottom <<<"$(sed -n 2p <<<"$layout")"
  echo "text area ${w}x${h} at +$x+$y: picture ${pw}x${ph}, zero line at row $base"
  for _ in $(seq 50); do
    shot
    if [ "$(count '#55FFFF' "${pw}x3+$x+$((y + base - 1))")" -gt $((pw * 9 / 10)) ] &&
      [ "$(count_text '#FFFF55' "$((right - left + 1))x$((bottom - top + 3))+$((x + left))+$((y + top))" \
        "$TERM_YELLOW")" -gt 8 ]; then
      ok=1
      break
    fi
    sleep 0.2
  done
  [ $ok = 1 ] || fail "the graph view did not show its header and zero line where a ${pw}x${ph} picture puts them"
  [ "$(count_text '#55FFFF' "$((pw / 2))x$((rbottom - rtop + 3))+$x+$((y + rtop - 1))" "$TERM_CYAN")" -gt 8 ] ||
    fail "no readout at the bottom of the picture: it is cut"
  if [ $((w - pw)) -gt 4 ]; then
    [ "$(count '#55FFFF' "$((w - pw - 2))x$h+$((x + pw + 2))+$y")" -lt 5 ] || fail "the picture is wider than ${pw}"
  fi
  [ "$(count '#FFFFFF' "${pw}x$((ph - 40))+$x+$((y + 20))")" -gt 50 ] || fail "the graph view shows no points or curve"
  PICTURE="$pw $ph $base"
  # For a look at what was checked: VELDMARK_E2E_SHOTS=DIR keeps each view's screenshot.
  if [ -n "${VELDMARK_E2E_SHOTS:-}" ]; then cp "$WORK/shot.png" "$VELDMARK_E2E_SHOTS/$NAME-${pw}x${ph}.png"; fi
}
