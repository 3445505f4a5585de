#!/usr/bin/env bash
# The graph view in a terminal without pixel graphics (tmux): braille dots with every text of
# the graphics screen as characters, at 80 x 25 and again at 160 x 50. The header, the
# readout, the points, the integral's lines with their numbers (worked out here from the
# demo's files), the key help and the chi-square all read from capture-pane; Esc gives the
# menus back with nothing of the view left. Then the screen saver, in braille too.
source "$(dirname "$0")/tmux_lib.bash"
e2e_setup "$@"
e2e_start 80 25

# What the view must show, from MOLVIRA.CFG and GAUSS.VLM: the readout, the integral's lines
# over 150..250, and the cells (1-based row and column) of the points on the screen.
expect_view() {
  /usr/bin/python3 - "$WORK/run" "$1" "$2" <<'EOF'
import math, sys
from decimal import Decimal, ROUND_HALF_UP
run, cols, rows = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
cfg = open(run + "/MOLVIRA.CFG", newline="").read().replace("\r", "").split("\n")
zoom_x, zoom_y = (float(v) for v in cfg[3].split())
gauss_on = cfg[8].split()[0] == "1"
lines = open(run + "/data/GAUSS.VLM").read().split("\n")[1:]
pts = [tuple(int(v) for v in l.split()) for l in lines if l.strip()]
def rnd(v):  # halves away from zero
    return int(Decimal(v).quantize(Decimal(1), rounding=ROUND_HALF_UP))
def fixed(v, d):
    return str(Decimal(v).quantize(Decimal(1).scaleb(-d), rounding=ROUND_HALF_UP))
left = pts[0][0]
# The readout: the point nearest the middle channel, or the channel itself with count 0.
cc = left + rnd(320 / zoom_x)
if cc < pts[0][0] or cc > pts[-1][0]:
    channel, count = cc, 0
else:
    channel, count = min(pts, key=lambda p: abs(p[0] - cc))
print(f"Channel : {channel}")
print(f"Value : {count}")
# The integral over the channels 150..250.
rng = [p for p in pts if 150 <= p[0] <= 250]
S = float(sum(y for _, y in rng))
n = len(rng)
M = S / n if n > 1 else S
E = math.sqrt(abs(S)) * M / S if S else 0.0
Xm = sum(x * y for x, y in rng) / S if gauss_on and S else 0.0
Q = sum((x - Xm) ** 2 * y for x, y in rng)
D = math.sqrt(abs(Q / (abs(S) - 1))) if abs(S) != 1 else math.sqrt(abs(Q))
print(f"Total = {fixed(S, 1)}")
print(f"Medium channel = {fixed(Xm, 2)} +- {fixed(D, 2)}")
print(f"Medium value = {fixed(M, 2)} +- {fixed(E, 2)}")
# The row of the readout: the one holding the middle of its letters (pixel rows 460..469).
def cell(p, size, n):
    return ((p + 1) * n + size - 1) // size - 1
print(cell(464, 480, rows) + 1)
print(f"zoom X : {rnd(100 * zoom_x)}%")
print(f"zoom Y : {rnd(100 * zoom_y)}%")
# The dots: pixel column and row of each point (count 0 one above the zero line, clamped),
# then the cell whose block of pixels holds it.
for x_, y_ in pts:
    x = rnd((x_ - left) * zoom_x)
    y = 432 - rnd(y_ * zoom_y)
    y = 431 if y == 432 else min(y, 480) if y > 0 else -1
    if 0 <= x < 640 and 0 <= y < 480:
        print(f"dot {cell(y, 480, rows) + 1} {cell(x, 640, cols) + 1}")
EOF
}

# Whether each of the cells "ROW COL" on standard input holds a braille character, leaving
# out the rows of the header and of the readout.
dots_shown() {
  /usr/bin/python3 -c '
import sys
screen = open(sys.argv[1], encoding="utf-8").read().split("\n")
rows = int(sys.argv[2])
bad = []
for line in sys.stdin:
    r, c = (int(v) for v in line.split())
    if r <= 3 or r >= rows - 1:
        continue
    row = screen[r - 1] if r <= len(screen) else ""
    ch = row[c - 1] if c <= len(row) else " "
    if not "\u2800" < ch <= "\u28ff":
        bad.append(f"{r},{c}:{ch!r}")
print(" ".join(bad[:10]))
sys.exit(1 if bad else 0)
' "$WORK/screen" "$1"
}

# The row (1-based) of the first line that holds TEXT, or nothing.
row_of() { grep -nF -- "$1" "$WORK/screen" | head -1 | cut -d: -f1; }
no_braille() { ! grep -qP '[\x{2801}-\x{28ff}]' "$WORK/screen"; }

view_session() {
  local cols=$1 rows=$2
  local expected
  expected=$(expect_view "$cols" "$rows")
  local channel value total mchannel mvalue readout zoomx zoomy
  channel=$(sed -n 1p <<<"$expected")
  value=$(sed -n 2p <<<"$expected")
  total=$(sed -n 3p <<<"$expected")
  mchannel=$(sed -n 4p <<<"$expected")
  mvalue=$(sed -n 5p <<<"$expected")
  readout=$(sed -n 6p <<<"$expected")
  zoomx=$(sed -n 7p <<<"$expected")
  zoomy=$(sed -n 8p <<<"$expected")

  tm send-keys -t e2e Right Enter
  wait_for "zoom X : "
  sleep 0.3
  capture
  # The header on the top row: the name at 40 % of the width, the zooms at 70 %; the second
  # zoom on a row below; the readout at the bottom.
  expect_at 1 $((cols * 2 / 5 + 1)) "GAUSS.VLM"
  expect_at 1 $((cols * 7 / 10 + 1)) "$zoomx"
  [ "$(row_of "$zoomy")" -gt 1 ] || fail "$zoomy not below $zoomx"
  [[ "$(sed -n "${readout}p" "$WORK/screen")" == *"$channel"*"$value"* ]] ||
    fail "readout: expected '$channel' and '$value' on row $readout"
  grep '^dot ' <<<"$expected" | cut -d' ' -f2- | dots_shown "$rows" >"$WORK/bad" ||
    fail "no braille at the points' cells: $(cat "$WORK/bad")"
  # The name in yellow.
  tm capture-pane -p -e -t e2e | head -1 | grep -qF $'\e[93mGAUSS.VLM' || fail "the name is not yellow"

  # I over 150..250: the questions with what is typed, then the three lines.
  tm send-keys -t e2e i
  wait_for "First channel ? :"
  tm send-keys -t e2e 1 5 7 BSpace 0
  wait_for "150"
  [[ "$(sed -n "$(row_of "First channel ? :")p" "$WORK/screen")" == *"First channel ? :"*" 150"* ]] ||
    fail "the first channel is not shown as typed"
  tm send-keys -t e2e Enter
  wait_for "Last channel  ? :"
  tm send-keys -t e2e 2 5 0 Enter
  wait_for "$mvalue"
  local r1 r2 r3
  r1=$(row_of "$total")
  r2=$(row_of "$mchannel")
  r3=$(row_of "$mvalue")
  [ -n "$r1" ] && [ -n "$r2" ] && [ -n "$r3" ] || fail "integral lines: expected '$total', '$mchannel', '$mvalue'"
  [ "$r1" -lt "$r2" ] && [ "$r2" -lt "$r3" ] || fail "integral lines out of order: rows $r1 $r2 $r3"
  expect_at "$r1" $((10 * cols / 640 + 1)) "$total"

  # H: the key help, each line on a row of its own.
  tm send-keys -t e2e h
  wait_for "M   = Maximum-minimum"
  if grep -qF "Total = " "$WORK/screen"; then fail "the integral stayed under the help"; fi
  local line previous=0 row
  for line in "Q,A =  Up-Down" "Z,X = Zoom x" "G   = Goto to" "S   = Switch graph" "F   = Function" \
    "I    = Integrate" "C   = X^2 Reduced" "E   = Error" "M   = Maximum-minimum"; do
    row=$(row_of "$line")
    [ -n "$row" ] && [ "$row" -gt "$previous" ] || fail "help line '$line' missing or not below the one before"
    previous=$row
  done

  # C over every point with 3 parameters.
  view_range c "" ""
  wait_for "Number of Parameters ? :"
  tm send-keys -t e2e 3 Enter
  wait_for "X^2 Reduced : "
  grep -qE "X\^2 Reduced : [0-9]+\.[0-9]{3}" "$WORK/screen" || fail "no reduced chi-square value"

  # Esc: the menus, and nothing of the view.
  tm send-keys -t e2e Escape
  wait_for "Options"
  sleep 0.3
  capture
  expect_menu_bar
  no_braille || fail "braille left on the text screen"
  for line in "zoom X" "X^2 Reduced" "Number of Parameters" "Channel : "; do
    if grep -qF "$line" "$WORK/screen"; then fail "'$line' left on the text screen"; fi
  done
}

wait_for "Options"
# File > Load GAUSS.VLM; the highlight is then on Show > View.
tm send-keys -t e2e Down Enter
wait_for "File ? :"
tm send-keys -t e2e gauss.vlm Enter
wait_for "GAUSS.VLM"
view_session 80 25

tm resize-window -t e2e -x 160 -y 50
sleep 0.3
tm send-keys -t e2e Left
sleep 0.3
view_session 160 50

# The screen saver after a minute without a key: its landscape (pixel rows 420..470 of the
# screen, the lower tenth of the pane) in braille with each bolt; a key gives the menus back
# with nothing of it left.
sleep 60
saver=0
for ((i = 0; i < 200; i++)); do
  capture
  if ! grep -qF "Options" "$WORK/screen" && sed -n '44,50p' "$WORK/screen" | grep -qP '[\x{2801}-\x{28ff}]'; then
    saver=1
    break
  fi
  sleep 0.1
done
[ $saver = 1 ] || fail "the screen saver's landscape never showed in braille"
tm send-keys -t e2e Down
wait_for "Options"
sleep 0.3
capture
no_braille || fail "the screen saver left braille on the text screen"

tm send-keys -t e2e Escape
sleep 0.1
tm send-keys -t e2e Enter
wait_for "Save GAUSS.VLM (Y/N) ?"
tm send-keys -t e2e n
expect_terminal_back 0
echo "PASS: the graph view reads as text at 80 x 25 and 160 x 50"
