#!/usr/bin/env bash
# The least-squares fit (key L) in a real terminal (a tmux pane of 80 x 25, braille view):
# every line of the result reads as text, N puts the old parameters back, Y keeps the fitted
# ones, and C over the same points afterwards shows the X^2 the fit reported.
source "$(dirname "$0")/tmux_lib.bash"
e2e_setup "$@"
e2e_start 80 25

# The value after TEXT on the screen, up to the next blank.
value_after() { grep -oP -- "\Q$1\E\K[^ ]+" "$WORK/screen" | head -1; }

# Load GAUSS.VLM, open the view, fit over every point with nothing held.
fit_all_points() {
  view_range L "" ""
  wait_for "Fixed parameters (A-D) ? :"
  tm send-keys -t e2e Enter
  wait_for "Keep (Y/N) ? :"
}

wait_for "File"
tm send-keys -t e2e Down Enter
wait_for "Load"
tm send-keys -t e2e "GAUSS.VLM" Enter
wait_for "GAUSS.VLM"
tm send-keys -t e2e Right Enter
wait_for "zoom X : "

fit_all_points
before=$(value_after "X^2 Reduced : ")
after=$(value_after " -> ")
[[ "$before" =~ ^[0-9]+\.[0-9]{3}$ && "$after" =~ ^[0-9]+\.[0-9]{3}$ ]] ||
  fail "X^2 before and after: '$before' '$after'"
/usr/bin/python3 -c "import sys; sys.exit(0 if float('$after') <= float('$before') else 1)" ||
  fail "the fit made X^2 larger: $before -> $after"
# The demo function 6+2 has four parameters, each with its error (the lines stand in the right
# half, beside the picture's dots on the same rows).
for letter in A B C D; do
  grep -qP "(^| )$letter = -?[0-9.e+-]+ \+- [0-9.e+-]+" "$WORK/screen" || fail "no line for $letter"
done

# N: the old parameters stay, so the fit starts from them again and reports the same X^2.
tm send-keys -t e2e n
sleep 0.3
fit_all_points
[ "$(value_after "X^2 Reduced : ")" = "$before" ] || fail "after N the start is not the old function"

# Y: kept; C over every point with four parameters shows the fitted X^2.
tm send-keys -t e2e y
sleep 0.3
view_range C "" ""
wait_for "Number of Parameters ? :"
tm send-keys -t e2e 4 Enter
wait_for "X^2 Reduced : "
[ "$(value_after "X^2 Reduced : ")" = "$after" ] || fail "C after Y: expected $after"

# Back in the menus with nothing of the view left.
tm send-keys -t e2e Escape
wait_for "Options"
if grep -qP '[\x{2801}-\x{28ff}]' "$WORK/screen"; then fail "braille left on the text screen"; fi
tm send-keys -t e2e Escape
sleep 0.1
tm send-keys -t e2e Enter
wait_for "Save GAUSS.VLM (Y/N) ?"
tm send-keys -t e2e n
expect_terminal_back
echo "PASS"
