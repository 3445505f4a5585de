#!/usr/bin/env bash
# A whole working session on a real terminal (a tmux pane of 80 x 25), the way a user goes
# through it: load GAUSS.VLM, look at it in the viewer (key help, integral over channels
# 150..250), build the model Gaussian + constant from an empty selection, take its reduced
# chi-square in the viewer, simulate a Poisson spectrum, save it under a new name, import a
# two-column text file, and quit with the terminal as it was.
# The numbers the viewer writes are read from a headless run of the same keys and checked
# against sums worked out from the data file.
source "$(dirname "$0")/tmux_lib.bash"
e2e_setup "$@"
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "FAIL: $PY is not installed"; exit 1; }
EVENTS=3000
started=$SECONDS

# --- helpers --------------------------------------------------------------------------
# True when rows R1..R2, columns C1..C2 of the last capture hold only blanks.
region_blank() {
  local r
  for ((r = $1; r <= $2; r++)); do
    [[ "$(text_at "$r" "$3" $(($4 - $3 + 1)))" =~ ^\ *$ ]] || return 1
  done
}
# Waits up to 5 s until a shell condition holds on a fresh capture.
wait_until() {
  local what=$1 i
  shift
  for ((i = 0; i < 100; i++)); do
    capture
    "$@" && return 0
    sleep 0.05
  done
  fail "$what"
}
region_inked() { ! region_blank "$@"; }
# The graphics screen: braille dots, and none of the text screen's menu bar.
is_graph() { grep -qP '[\x{2801}-\x{28ff}]' "$WORK/screen" && ! grep -qF "Options" "$WORK/screen"; }
# The picture as a view comes up: its header on the top row, nothing in the given region.
fresh_view() { is_graph && region_inked 1 1 30 70 && region_blank "$@"; }
# The graph form of the channel prompt at the top left, nothing yet where the figures go.
range_prompt() { fresh_view 4 13 45 78 && region_inked 2 3 1 8 && region_blank 5 8 1 8; }
row_changed() { [ "$(text_at "$1" 1 80)" != "$2" ]; }
text_gone() { ! grep -qF -- "$1" "$WORK/screen"; }
row_is() { [ "$(text_at "$1" "$2" "${#3}")" = "$3" ]; }
wait_at() { wait_until "row $1 col $2 never showed '$3'" row_is "$@"; }
keys() { tm send-keys -t e2e "$@"; }
# Esc alone has to be told from the start of a key sequence, so it gets a key send of its own.
esc() { tm send-keys -t e2e Escape; }

# --- the independent figures from the data file -------------------------------------
read -r TOTAL MEDIUM MCHANNEL CHI < <("$PY" - "$DEMO/data/GAUSS.VLM" "$DEMO/MOLVIRA.CFG" <<'EOF'
import math, sys
cfg = open(sys.argv[2], 'rb').read().decode().split('\r\n')
A, B, C, D4 = map(float, cfg[4].split()[:4])  # the first row of parameters
assert cfg[8].split()[0] == '0', 'the demo has Show > Gauss off'
raw = open(sys.argv[1], 'rb').read()
assert raw.startswith(b'MOLVIRA\r\n')
pts = [tuple(map(int, l.split())) for l in raw[9:].decode().splitlines() if l.strip()]
r = [(x, y) for x, y in pts if 150 <= x <= 250]
S = sum(y for _, y in r); n = len(r)
# With Gauss off the mean channel is 0 and the spread is taken about channel 0.
D = math.sqrt(abs(sum(x * x * y for x, y in r) / (abs(S) - 1)))
f = lambda x: A * math.exp(-0.5 * ((x - B) / C) ** 2) + D4
chi = sum((f(x) - y) ** 2 / f(x) for x, y in r) / (n - 4)
print(f"{S:.1f} {S / n:.2f}_+-_{math.sqrt(S) / n:.2f} 0.00_+-_{D:.2f} {chi:.3f}")
EOF
)
[ -n "$CHI" ] || { echo "FAIL: could not work out the figures of GAUSS.VLM"; exit 1; }
MEDIUM=${MEDIUM//_/ } MCHANNEL=${MCHANNEL//_/ }

# --- the same viewer keys headless, for the texts drawn ------------------------------
mkdir "$WORK/headless"
cp -R "$DEMO/." "$WORK/headless/"
chmod -R u+w "$WORK/headless"
LOAD='{Down}{Enter}GAUSS.VLM{Enter}'
BUILD='{Right}{Right}{Right}{Right}{Up}{Up}{Enter}{Enter}{Up}{Up}{Enter}{Up}{Up}{Up}{Up}{Enter}+'
headless_gtext() {
  (cd "$WORK/headless" && "$BIN" --headless --keys "$1" --gtext "$WORK/gtext") >/dev/null 2>&1 ||
    { echo "FAIL: headless run of '$1' failed"; exit 1; }
}
expect_gtext() {
  grep -qxF -- "$1" "$WORK/gtext" || { echo "FAIL: viewer text '$1' not drawn; drawn:"; cat "$WORK/gtext"; exit 1; }
}
headless_gtext "$LOAD{Right}{Enter}HI150{Enter}250{Enter}"
expect_gtext "256 0 GAUSS.VLM"
expect_gtext "10 80 Total = $TOTAL"
expect_gtext "10 125 Medium value = $MEDIUM"
expect_gtext "10 100 Medium channel = $MCHANNEL"
headless_gtext "$LOAD$BUILD{Left}{Left}{Left}{Enter}C150{Enter}250{Enter}4{Enter}"
expect_gtext "10 100 X^2 Reduced : $CHI"

# --- the session in the pane ---------------------------------------------------------
# shellcheck disable=SC2016  # $10 is the hexadecimal form of 16, not a variable
printf '10 5\n20 -7\n30 $10\n' >"$WORK/run/data/PAIRS.TXT"
e2e_start 80 25
wait_for "Options"

# File > Load
keys Down
wait_for "Load a spectrum from file"
keys Enter
wait_for "File ? :"
keys GAUSS.VLM Enter
wait_at 1 67 "GAUSS.VLM "

# Show > View: the pane turns into the picture, the header (file name, zoom texts) on top.
keys Right
wait_for "View spectrum in memory"
keys Enter
# The key help goes to the upper right, where GAUSS.VLM leaves nothing drawn.
wait_until "the viewer did not come up with its header (file name, zoom texts)" fresh_view 4 13 45 78
keys H
wait_until "H drew no key help" region_inked 4 13 45 78

# I: a fresh picture (no help) with the range prompt at the top left, then the figures
# under it. Checked by number in the headless run above.
region_blank 2 3 1 8 || fail "top left of the picture is not empty before the prompt"
keys I
wait_until "I gave no fresh picture with the channel prompt" range_prompt
keys 150 Enter 250 Enter
wait_until "the integral wrote nothing" region_inked 5 8 1 8
wait_for "Total = $TOTAL"
wait_for "Medium value = $MEDIUM"
esc
wait_for "Options"
expect_menu_bar

# Function: Delete last until the selection is empty, then Gaussian + Constant.
keys Right Right Right
wait_for "Edit parameters of function"
keys Up Up
wait_for "Delete the last selection"
for ((n = 0; n < 6; n++)); do
  [[ "$(text_at 17 1 80)" =~ ^\ y\ =\ *$ ]] && break
  before=$(text_at 17 1 80)
  keys Enter
  wait_until "Delete last changed nothing" row_changed 17 "$before"
done
[[ "$(text_at 17 1 80)" =~ ^\ y\ =\ *$ ]] || fail "the selection never became empty"
keys Up Up Enter
wait_at 17 1 " y = A*exp(-0.5*((x-B)/C)^2) ."
keys Up Up Up Up Enter
wait_for "Operation (+,-,*,/) ?"
keys +
wait_at 17 1 " y = A*exp(-0.5*((x-B)/C)^2) + D ."

# C in the viewer: parameter count asked, then the reduced chi-square under it.
keys Left Left Left
wait_for "View spectrum in memory"
keys Enter
wait_until "the viewer did not come up again" fresh_view 5 8 1 8
keys C 150 Enter 250 Enter
wait_until "C asked for no number of parameters" region_inked 4 4 1 8
# (Left of column 7, where the yellow line of channel 150 runs down.)
region_blank 6 7 1 5 || fail "picture not empty where the chi-square goes"
keys 4 Enter
wait_until "the chi-square wrote nothing" region_inked 6 7 1 8
wait_for "X^2 Reduced : $CHI"
esc
wait_for "Options"

# Create > Montecarlo over the creation range of the demo (channels 100..299).
keys Right Right Right Right Right Right
wait_for "Create a Poisson-spectrum following actual function"
keys Enter
wait_for "Continue (Y/N) ?"
keys Y
wait_for "How many events ?"
keys "$EVENTS" Enter
wait_for "Events simulated :"
for ((i = 0; i < 300; i++)); do
  capture
  text_gone "Events simulated :" && grep -qF "Montecarlo" "$WORK/screen" && break
  sleep 0.05
done
text_gone "Events simulated :" || fail "Montecarlo did not finish within 15 s"

# File > Save under a new name.
keys Right Right
wait_for "Save the spectrum as ..."
keys Enter
wait_for "File with extension (Q to Quit) ?"
keys MCRUN.VLM Enter
wait_at 1 67 "MCRUN.VLM "
for ((i = 0; i < 100; i++)); do [ -f "$WORK/run/data/MCRUN.VLM" ] && break; sleep 0.05; done
"$PY" - "$WORK/run/data/MCRUN.VLM" "$EVENTS" <<'EOF' || fail "MCRUN.VLM is not the simulated spectrum"
import sys
raw = open(sys.argv[1], 'rb').read()
events = int(sys.argv[2])
if not raw.startswith(b'MOLVIRA\r\n') or not raw.endswith(b'\r\n'):
    sys.exit(f"header or line ends wrong: {raw[:20]!r}")
pts = [tuple(map(int, l.split(b' '))) for l in raw[9:-2].split(b'\r\n')]
xs = [x for x, _ in pts]
if xs != list(range(100, 100 + len(pts))) or len(pts) > 200:
    sys.exit(f"channels are not the bins 100, 101, ... of the creation range: {xs[:5]} ...")
total = sum(y for _, y in pts)
if total != events or min(y for _, y in pts) < 0:
    sys.exit(f"counts add up to {total}, not {events}")
# The Gaussian holds about 57 % of the function's area within one width of its centre.
near = sum(y for x, y in pts if 185 <= x <= 215)
if not 0.45 * events < near < 0.70 * events:
    sys.exit(f"{near} of {events} events near channel 200: not the shape of the function")
EOF

# Convert > Import of a two-column text file (its kind is found: "xxxx yyyy").
keys Right Right Right Right Right
wait_for "Convert a data-file into Veldmark format"
keys Enter
wait_for "File to convert ? (Q to Quit):"
keys PAIRS.TXT Enter
wait_for "Import from :"
expect_at 12 13 "PAIRS.TXT ---> PAIRS.VLM"
keys Enter
wait_until "the import did not end" text_gone "Import from :"
for ((i = 0; i < 100; i++)); do [ -f "$WORK/run/data/PAIRS.VLM" ] && break; sleep 0.05; done
[ "$(od -An -c "$WORK/run/data/PAIRS.VLM" | tr -s ' \n' ' ')" = \
  "$(printf 'MOLVIRA\r\n10 5\r\n20 -7\r\n30 16\r\n' | od -An -c | tr -s ' \n' ' ')" ] ||
  fail "PAIRS.VLM holds: $(od -c "$WORK/run/data/PAIRS.VLM" | head -5)"

# Esc highlights File > Quit; saving is declined.
esc
wait_for "Exit to Dos"
keys Enter
wait_for "Save MCRUN.VLM (Y/N) ?"
keys n
expect_terminal_back 0
echo "PASS in $((SECONDS - started)) s"
