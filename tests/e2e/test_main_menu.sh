#!/usr/bin/env bash
# The main menu in a real terminal: title and date, a letter jump, Esc and F12
# ending the program with the terminal restored, a second copy refused.
set -euo pipefail
binary="$(realpath "$1")"
source "$(dirname "$0")/lib.sh"
fail() { e2e_fail "$@"; }
e2e_program_folder
folder="$E2E_FOLDER"

start() { e2e_start_program "$binary"; }

# First start in an empty folder: the four files and the main menu.
start
e2e_wait_for "CARLEDGER - Version 1.1" || fail "no main menu"
e2e_capture
[[ "$(e2e_text 3 30 23)" == "CARLEDGER - Version 1.1" ]] || fail "title at row 3, column 30"
[[ "$(e2e_attr 3 30)" == 4F ]] || fail "title not white on red: $(e2e_attr 3 30)"
today="$(date +%m/%d/%y)"
[[ "${today:0:1}" == 0 ]] && today=" ${today:1}"
[[ "$(e2e_text 4 5 8)" == "$today" ]] || fail "date '$(e2e_text 4 5 8)' is not '$today'"
for f in RRCAT.DAT ROSTER.DAT SCALES.DAT ROADNAME.DAT; do
    [[ -s "$folder/$f" ]] || fail "$f not created"
done

# The highlight starts on the first item; r moves it to " Roadnames".
[[ "$(e2e_attr 10 17)" == 17 ]] || fail "first item not highlighted: $(e2e_attr 10 17)"
e2e_send r
e2e_wait_attr 16 17 17 || fail "r did not move the highlight"
[[ "$(e2e_attr 16 17)" == 17 && "$(e2e_attr 10 17)" == 71 ]] || fail "r did not move the highlight"
[[ "$(e2e_text 16 17 10)" == " Roadnames" ]] || fail "a window opened on r"

# A second copy in the same folder is refused while the first runs on; once
# its terminal is restored it says why on standard error.
errors="$folder/second-errors"
e2e_tmux new-window -d -t e2e -c "$folder" env TERM=tmux-256color LC_ALL=C.UTF-8 \
    bash -c '"$0" 2> "$1"; echo "second ended with $?"; exec sleep 600' "$binary" "$errors"
second="e2e:1.0"
for i in $(seq 1 100); do
    e2e_tmux capture-pane -p -t "$second" | grep -qF "ACCESS DENIED" && break
    sleep 0.05
done
e2e_tmux capture-pane -p -t "$second" | grep -qF "'Cannot Open RRCAT.DAT - Error: ACCESS DENIED'" \
    || { e2e_tmux capture-pane -p -t "$second" >&2; fail "second copy not refused"; }
[[ ! -s "$errors" ]] || fail "the second copy wrote to standard error before its terminal was restored"
e2e_tmux send-keys -t "$second" Escape
for i in $(seq 1 100); do
    e2e_tmux capture-pane -p -t "$second" | grep -qF "second ended with 0" && break
    sleep 0.05
done
e2e_tmux capture-pane -p -t "$second" | grep -qF "second ended with 0" || fail "second copy did not end on Esc"
[[ "$(e2e_tmux display-message -p -t "$second" '#{alternate_on}')" == 0 ]] || fail "second copy left the alternate screen on"
[[ "$(cat "$errors")" == "the record files are in use by another CARLEDGER" ]] \
    || fail "the second copy said on standard error: $(cat "$errors")"
rm -f "$errors"
e2e_running || fail "the first copy ended"
e2e_send Down
e2e_wait_attr 18 17 17 || fail "first copy no longer answers: Down from Roadnames goes to the fifth item"

# Esc ends the program and the terminal is restored.
e2e_send Escape
e2e_wait_for "ended with 0" || fail "Esc did not end the program"
[[ "$(e2e_format '#{alternate_on}')" == 0 ]] || fail "alternate screen still on"
[[ "$(e2e_format '#{cursor_flag}')" == 1 ]] || fail "cursor still hidden"
e2e_kill

# F12 (Ctrl+Esc) ends it too; the files made before are opened again.
start
e2e_wait_for "CARLEDGER - Version 1.1" || fail "no main menu on the second start"
e2e_send F12
e2e_wait_for "ended with 0" || fail "F12 did not end the program"
[[ "$(e2e_format '#{alternate_on}')" == 0 ]] || fail "alternate screen still on after F12"
[[ "$(e2e_format '#{cursor_flag}')" == 1 ]] || fail "cursor still hidden after F12"
echo "main menu end-to-end: ok"
