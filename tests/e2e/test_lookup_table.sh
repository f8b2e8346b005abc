#!/usr/bin/env bash
# A scale added from the main menu in an empty folder is highlighted in its
# table, and is still there when the program is started again.
set -euo pipefail
binary="$(realpath "$1")"
source "$(dirname "$0")/lib.sh"
fail() { e2e_fail "$@"; }
e2e_program_folder
folder="$E2E_FOLDER"
start() { e2e_start_program "$binary"; }

start
e2e_wait_for "CARLEDGER - Version 1.1" || fail "no main menu"
# " Model Scales " on row 12: the scales table opens below it at row 13,
# column 31, and with no scale yet its add form opens at once.
e2e_send m Enter
e2e_wait_for "Record will be Added" || fail "the add form did not open on an empty table"
e2e_type "ho"
e2e_send Enter
e2e_wait_for "MODEL SCALES" || fail "the table did not show after adding"
e2e_wait_gone "Record will be Added" || fail "the form stayed open"
e2e_capture
[[ "$(e2e_text 14 33 12)" == "MODEL SCALES" ]] || fail "table title not at row 14, column 33"
[[ "$(e2e_text 16 37 4)" == "HO  " ]] || fail "the new scale is not the first row: '$(e2e_text 16 37 4)'"
[[ "$(e2e_attr 16 37)" == 07 ]] || fail "the new scale is not highlighted: $(e2e_attr 16 37)"
[[ "$(e2e_attr 17 37)" == 70 ]] || fail "the empty row below is not black on light grey: $(e2e_attr 17 37)"

e2e_send Escape
e2e_wait_gone "MODEL SCALES" || fail "Esc did not close the table"
e2e_send Escape
e2e_wait_for "ended with 0" || fail "the program did not end"
e2e_kill

start
e2e_wait_for "CARLEDGER - Version 1.1" || fail "no main menu on the second start"
e2e_send m Enter
e2e_wait_for "MODEL SCALES" || fail "the table did not open"
e2e_capture
[[ "$(e2e_text 16 37 4)" == "HO  " ]] || fail "the scale was not kept: '$(e2e_text 16 37 4)'"
e2e_send Escape Escape
e2e_wait_for "ended with 0" || fail "the program did not end"
echo "lookup table end-to-end: ok"
