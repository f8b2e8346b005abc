#!/usr/bin/env bash
# In a terminal smaller than 80 x 25 the program asks for a larger one; Esc,
# F12 and Ctrl+C end it from there, and the terminal is put back. Made large
# enough, it shows the main menu.
set -euo pipefail
binary="$(realpath "$1")"
source "$(dirname "$0")/lib.sh"
fail() { e2e_fail "$@"; }

for key in Escape F12 C-c; do
  e2e_program_folder
  e2e_start_program "$binary"
  e2e_wait_for "CARLEDGER - Version 1.1" || fail "no main menu"
  e2e_tmux resize-window -t e2e -x 70 -y 20
  e2e_wait_for "Please enlarge the terminal to at least 80 x 25" || fail "no request to enlarge"
  e2e_send x  # dropped while the display cannot be seen
  e2e_send "$key"
  e2e_wait_for "ended with 0" || fail "$key did not end the program"
  [[ "$(e2e_format '#{alternate_on}')" == 0 ]] || fail "alternate screen still on after $key"
  [[ "$(e2e_format '#{cursor_flag}')" == 1 ]] || fail "cursor still hidden after $key"
  e2e_kill
done

e2e_program_folder
e2e_start_program "$binary"
e2e_wait_for "CARLEDGER - Version 1.1" || fail "no main menu"
e2e_tmux resize-window -t e2e -x 70 -y 20
e2e_wait_for "Please enlarge the terminal" || fail "no request to enlarge"
e2e_tmux resize-window -t e2e -x 80 -y 25
e2e_wait_for "CARLEDGER - Version 1.1" || fail "no main menu after enlarging"
e2e_send Escape
e2e_wait_for "ended with 0" || fail "Esc did not end the program"
echo "size notice end-to-end: ok"
