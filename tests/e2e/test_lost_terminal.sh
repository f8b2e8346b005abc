#!/usr/bin/env bash
# A terminal that goes away (its window closed) ends the program as a
# hang-up does, 129 to the shell, whether the hang-up signal reaches it or
# is ignored (as under nohup) and only its input ends; the record files are
# left whole, and the next start shows the main menu.
set -euo pipefail
binary="$(realpath "$1")"
source "$(dirname "$0")/lib.sh"
fail() { e2e_fail "$@"; }

e2e_program_folder
e2e_make_files "$binary"
for hang_up in ignored default; do
  rm -f "$E2E_FOLDER/status"
  # The shell ignores the hang-up, so that it outlives the terminal and
  # writes the program's status down.
  e2e_start bash "$E2E_FOLDER" -c 'trap "" HUP
    if [[ $1 == default ]]; then env --default-signal=HUP "$0"; else "$0"; fi
    echo $? > status' "$binary" "$hang_up"
  e2e_wait_for "CARLEDGER - Version 1.1" || fail "no main menu"
  e2e_tmux kill-pane -t "$E2E_TARGET"
  for ((i = 0; i < 200; i++)); do
    [[ -s "$E2E_FOLDER/status" ]] && break
    sleep 0.05
  done
  [[ "$(cat "$E2E_FOLDER/status" 2> /dev/null)" == 129 ]] ||
    fail "hang-up $hang_up: ended with '$(cat "$E2E_FOLDER/status" 2> /dev/null)'"
  e2e_kill
  for f in RRCAT.DAT ROSTER.DAT SCALES.DAT ROADNAME.DAT; do
    [[ "$(sqlite3 "$E2E_FOLDER/$f" 'pragma integrity_check')" == ok ]] || fail "hang-up $hang_up: $f damaged"
  done
done

e2e_start_program "$binary"
e2e_wait_for "CARLEDGER - Version 1.1" || fail "no main menu after a lost terminal"
e2e_send Escape
e2e_wait_for "ended with 0" || fail "Esc did not end the program"
echo "lost terminal end-to-end: ok"
