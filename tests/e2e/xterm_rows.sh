#!/usr/bin/env bash
# xterm opens at 80 x 24, one row short of the screen. Where it takes resize requests
# (allowWindowOps) the program asks for 25 rows, runs with its menus, and gives the 24 rows
# back at exit; where it does not (xterm's default) the refusal says how to start it, read
# from the screenshot by an OCR engine.
#   xterm_rows.sh VELDMARK_BINARY DEMO_DIR
source "$(dirname "$0")/x_lib.bash"
x_setup rows "$@"
for tool in xterm tesseract; do command -v $tool >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }; done
TERM_BLUE='#0000EE'

# The terminal's size before and after the program, as stty tells it.
cat >"$WORK/run.sh" <<EOF2
stty size >"$WORK/before"
"$BIN" --graphics=auto
stty size >"$WORK/after"
sleep 30
EOF2

start_xterm() {
  (cd "$WORK" && exec xterm -ti vt340 -geometry 80x24+0+0 "$@" -e bash "$WORK/run.sh") >/dev/null 2>&1 &
  XTERM_PID=$!
  PIDS+=("$XTERM_PID")
  WIN=$(x_window xterm) || { echo "skipped: xterm could not open a window"; exit 77; }
}
quit() {
  press Escape Return
  press n
  local _
  for _ in $(seq 50); do [ -s "$WORK/after" ] && return 0; sleep 0.1; done
  fail "the program did not end"
}

rm -f "$WORK/before" "$WORK/after"
start_xterm -xrm 'XTerm*allowWindowOps: true'
x_wait_menu
[ "$(cat "$WORK/before")" = "24 80" ] || fail "xterm did not open at 80 x 24: $(cat "$WORK/before")"
read -r _ h _ _ <<<"$(x_text_area "$WIN" -c)"
# xterm's own font is 13 pixels high, and the text area has a 2-pixel border at each edge.
[ $(((h - 4) / 13)) = 25 ] || fail "the terminal did not grow to 25 rows (text area $h pixels high)"
quit
[ "$(cat "$WORK/after")" = "24 80" ] || fail "the old size was not given back: $(cat "$WORK/after")"
x_stop "$XTERM_PID" xterm
echo "grew to 25 rows and gave 24 back"

rm -f "$WORK/before" "$WORK/after"
start_xterm
ok=0
for _ in $(seq 25); do
  sleep 0.4
  shot
  convert "$WORK/shot.png" -crop 500x340+0+0 +repage -colorspace gray -resize 300% "$WORK/ocr.png"
  tesseract "$WORK/ocr.png" - --psm 6 >"$WORK/ocr.txt" 2>/dev/null
  grep -q "at least 80 x 25" "$WORK/ocr.txt" && grep -q "geometry 80x25" "$WORK/ocr.txt" && { ok=1; break; }
done
[ $ok = 1 ] || fail "no refusal with its hint on the screen: $(tr '\n' '|' <"$WORK/ocr.txt")"
[ "$(cat "$WORK/before")" = "24 80" ] || fail "xterm did not open at 80 x 24"
echo "PASS: xterm at 80 x 24 grows to 25 rows where it may and gives them back; elsewhere the refusal says how to start it"
