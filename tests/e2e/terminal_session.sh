#!/usr/bin/env bash
# A whole session on a real terminal (a tmux pane of 80 x 25): the menu comes up, Down moves
# the highlight, File > Quit ends the program with status 0 and the terminal is as before.
source "$(dirname "$0")/tmux_lib.bash"
e2e_setup "$@"
e2e_start 80 25

wait_for "Options"
expect_menu_bar
rows=(Save Load "New " Path Quit)
for i in "${!rows[@]}"; do expect_at $((4 + i)) 4 "${rows[i]}"; done
expect_at 1 4 "Save the spectrum as ..."
# Colour reaches the terminal: the titles sit on blue (ANSI colour 4, PC colour 1).
tm capture-pane -p -e -t e2e | sed -n 2p | grep -qF $'\e[44mFile' || fail "menu bar is not on blue"

tm send-keys -t e2e Down
wait_for "Load a spectrum from file"
expect_at 1 4 "Load a spectrum from file"
expect_menu_bar

quit_program
expect_terminal_back 0
echo "PASS"
