# Shared by the scripts that read the graph view's numbers off a real pixel terminal (sourced,
# so not a test of its own): the texts a headless run of the same keys writes (--gtext), the
# keys typed into the terminal, and the screenshot read by an OCR engine.
#   pixel_setup NAME BINARY DEMO_DIR, then start a terminal and read_view DESCRIPTION
source "$(dirname "$0")/x_lib.bash"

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
# The measurements, one after the other in one view: keys, and the lines of the headless
# run's texts that they must show.
STEPS=(
  'I150{Enter}250{Enter}|^(Total|Medium) '
  'L{Enter}{Enter}{Enter}|^(X\^2 Reduced|[AB]) '
  'NM120{Enter}280{Enter}|^(Maximum|Minimum) '
  'C150{Enter}250{Enter}4{Enter}|^X\^2 Reduced'
  'E150{Enter}250{Enter}|^(Medium|Maximum) scart'
)
pixel_setup() {
  x_setup "$@"
  for tool in tesseract "$PY"; do command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }; done
  export LIBGL_ALWAYS_SOFTWARE=1
  EXPECTED=()
  local keys="" step lines
  for step in "${STEPS[@]}"; do
    keys+=${step%%|*}
    lines=$(headless_texts "$keys" | grep -E "${step#*|}") || true
    [ -n "$lines" ] || fail "the headless run showed nothing for ${step%%|*}"
    EXPECTED+=("$lines")
  done
}

# Types a key script ({Enter} and plain characters) into the terminal.
type_keys() {
  local script=$1
  while [ -n "$script" ]; do
    if [[ $script == "{Enter}"* ]]; then
      press Return
      script=${script#"{Enter}"}
    else
      xdotool type -- "${script:0:1}"
      script=${script:1}
    fi
  done
}

# Reads the top W x H pixels of the text area at X,Y and checks that every line of $1 is on it,
# every digit.
expect_read() {
  local w=$1 h=$2 x=$3 y=$4 lines=$5 what=$6
  # The engine misreads a glyph now and then at one scale and not at another: the lines read
  # at three are put together. A digit drawn wrong on the screen reads wrong at every scale.
  local scale
  : >"$WORK/ocr.txt"
  for scale in "-resize 400% -threshold 50%" "-resize 400%" "-resize 300%"; do
    # shellcheck disable=SC2086
    convert "$WORK/shot.png" -crop "${w}x${h}+$x+$y" +repage -colorspace gray -negate $scale "$WORK/ocr.png"
    tesseract "$WORK/ocr.png" - --psm 6 \
      -c tessedit_char_whitelist='0123456789.+-=:>^?()/ ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz' \
      >>"$WORK/ocr.txt" 2>/dev/null
  done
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

# Each measurement in the view, each screen read; $1 names the terminal and its size.
read_view() {
  local w h x y i
  read -r w h x y <<<"$AREA"
  x_open_view
  sleep 1.5
  for i in "${!STEPS[@]}"; do
    type_keys "${STEPS[$i]%%|*}"
    sleep 1.5
    shot
    expect_read "$w" "$h" "$x" "$y" "${EXPECTED[$i]}" "$1, after ${STEPS[$i]%%|*}"
  done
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

