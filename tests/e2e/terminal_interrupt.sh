#!/usr/bin/env bash
# Ctrl-C at the menu ends the program by SIGINT (status 130 from the shell), and the signal
# handler has given the terminal back: modes, normal screen, cursor, cursor keys.
source "$(dirname "$0")/tmux_lib.bash"
e2e_setup "$@"
e2e_start 80 25

wait_for "Options"
tm send-keys -t e2e C-c
expect_terminal_back 130
echo "PASS"
