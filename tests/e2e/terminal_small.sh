#!/usr/bin/env bash
# A terminal smaller than 80 x 25 gets a request to enlarge it and nothing else; keys typed
# meanwhile are dropped; once it is big enough, the whole screen is there.
source "$(dirname "$0")/tmux_lib.bash"
e2e_setup "$@"
# An 8-colour terminal type here, the 256-colour one in terminal_session.
e2e_start 60 20 screen

wait_for "(it is now 60 x 20)"
capture
grep -qF "Please make the terminal at least 80 x 25" "$WORK/screen" || fail "no enlarge request"
[ "$(grep -c '[^ ]' "$WORK/screen")" = 2 ] || fail "more on the screen than the request"

# Typed blind: must not move the highlight.
tm send-keys -t e2e Down Down
sleep 0.5
tm resize-window -t e2e -x 70 -y 25
wait_for "(it is now 70 x 25)"

tm resize-window -t e2e -x 80 -y 25
wait_for "Options"
expect_menu_bar
expect_at 1 4 "Save the spectrum as ..."
expect_at 4 4 "Save"
if grep -qF "Please make" "$WORK/screen"; then fail "enlarge request left on the screen"; fi

# Bigger than needed is fine too: the screen stays at the top left. The key after the resize
# makes sure the program has seen it.
tm resize-window -t e2e -x 100 -y 30
tm send-keys -t e2e Down
wait_for "Load a spectrum from file"
expect_menu_bar
expect_at 1 4 "Load a spectrum from file"
[ "$(sed -n '26,30p' "$WORK/screen" | grep -c '[^ ]')" = 0 ] || fail "text below row 25"
while IFS= read -r line; do
  [[ "${line:80}" != *[^\ ]* ]] || fail "text right of column 80"
done <"$WORK/screen"

quit_program
expect_terminal_back 0
echo "PASS"
