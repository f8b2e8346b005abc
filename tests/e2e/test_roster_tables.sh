#!/usr/bin/env bash
# A first roster record added at the STANDARD level in an empty folder, its
# category-type, scale and railroad picked from the lookup tables, is found
# after a restart in the DELUXE table by model railroad with the locator.
set -euo pipefail
binary="$(realpath "$1")"
source "$(dirname "$0")/lib.sh"
fail() { e2e_fail "$@"; }
e2e_program_folder
start() { e2e_start_program "$binary"; }
# A lone Esc is told from an escape sequence by the pause after it.
key() {
    e2e_send "$@"
    sleep 0.3
}
# Adds one value through the main menu item with letter $1: its table is
# empty, so its form opens at once; each further argument is one field.
add_lookup() {
    local letter="$1" title="$2"
    shift 2
    key "$letter"
    key Enter
    e2e_wait_for "Record will be Added" || fail "the add form of $title did not open"
    local value
    for value in "$@"; do
        e2e_type "$value"
        key Enter
    done
    e2e_wait_gone "Record will be Added" || fail "the $title form stayed open"
    key Escape
    e2e_wait_gone "$title" || fail "Esc did not close $title"
}

start
e2e_wait_for "CARLEDGER - Version 1.1" || fail "no main menu"
add_lookup c "EQUIPMENT CATEGORY - TYPE TABLE" "boxcar"
add_lookup m "MODEL SCALES" "ho"
add_lookup r "RAILROAD NAMES & REPORTING MARKS" "union pacific" "up"

# Equipment Roster, STANDARD, Model Railroad Name: the roster is empty, so
# the form opens at once to add record number 1.
key e
key Enter
e2e_wait_for "Select the program" || fail "no level selection"
key Enter
e2e_wait_for "STANDARD LEVEL" || fail "no STANDARD menu"
key Enter
e2e_wait_for "Record will be Added" || fail "the add form did not open on an empty roster"
e2e_wait_for "(rin:       1)" || fail "the new record is not number 1"
# Enter on the blank category-type, scale and marks opens each pick list at
# its only value; Enter picks it.
key Enter
e2e_wait_for "EQUIPMENT CATEGORY - TYPE TABLE" || fail "no category-type pick list"
key Enter
e2e_wait_gone "EQUIPMENT CATEGORY - TYPE TABLE" || fail "the category-type was not picked"
key Enter
e2e_wait_for "MODEL SCALES" || fail "no scale pick list"
key Enter
e2e_wait_gone "MODEL SCALES" || fail "the scale was not picked"
e2e_type "athearn"
key Enter
e2e_type "40ft box"
key Enter
key Enter
e2e_wait_for "RAILROAD NAMES & REPORTING MARKS" || fail "no railroad pick list"
key Enter
e2e_wait_gone "RAILROAD NAMES & REPORTING MARKS" || fail "the railroad was not picked"
e2e_type "1234"
key Enter
e2e_wait_gone "Record will be Added" || fail "the record was not added"
e2e_wait_for "Enter the Railroad REPORTING MARKS to look for...[" || fail "STANDARDNAME is not shown"
e2e_capture
row="" col=""
for r in $(seq 1 25); do
    line="${E2E_TEXT[$r]}"
    if [[ "$line" == *"UP       BOXCAR"* ]]; then
        row=$r
        prefix="${line%%UP       BOXCAR*}"
        col=$((${#prefix} + 1))
        break
    fi
done
[[ -n "$row" ]] || fail "the new record is not in STANDARDNAME"
# Marks (6) at window column 2, category-type (30) at 11, model (20) at 43,
# road number (12, right-aligned) at 65.
expected="$(printf '%-9s%-32s%-22s%12s' UP BOXCAR "40FT BOX" 1234)"
[[ "$(e2e_text "$row" "$col" 75)" == "$expected" ]] ||
    fail "the new record's row: '$(e2e_text "$row" "$col" 75)'"
[[ "$(e2e_attr "$row" "$col")" == 07 ]] || fail "the new record is not highlighted: $(e2e_attr "$row" "$col")"
key Escape
key Escape
key Escape
key Escape
e2e_wait_for "ended with 0" || fail "the program did not end"
e2e_kill

# After a restart: Equipment Roster, DELUXE, model ROAD NAME & NUMBER.
start
e2e_wait_for "CARLEDGER - Version 1.1" || fail "no main menu on the second start"
key e
key Enter
e2e_wait_for "Select the program" || fail "no level selection"
key Down
key Enter
e2e_wait_for "DELUXE LEVEL" || fail "no DELUXE menu"
key Down
key Enter
e2e_wait_for "Enter model railroad Reporting marks to look for..[" || fail "MODROADTABLE did not open"
e2e_type "up"
sleep 0.8
e2e_capture
row="" col=""
for r in $(seq 1 25); do
    line="${E2E_TEXT[$r]}"
    if [[ "$line" == *"Enter model railroad Reporting marks to look for..["* ]]; then
        row=$r
        prefix="${line%%Enter model railroad Reporting marks*}"
        col=$((${#prefix} - 2 + 1))  # the window's first column
        break
    fi
done
[[ -n "$row" ]] || fail "no locator line"
# Window rows and columns: the locator at row 3, columns 54-59; page row 1 on
# row 6 with the marks at column 5 and the number at column 47.
[[ "$(e2e_text "$row" $((col + 53)) 7)" == "up    ]" ]] || fail "locator shows '$(e2e_text "$row" $((col + 53)) 7)'"
read -r cy cx _ <<< "$(e2e_cursor)"
[[ "$cy $cx" == "$row $((col + 55))" ]] || fail "cursor at $cy $cx, not after the typed marks"
[[ "$(e2e_text $((row + 3)) $((col + 4)) 6)" == "UP    " ]] || fail "the record is not found: '$(e2e_text $((row + 3)) $((col + 4)) 6)'"
[[ "$(e2e_text $((row + 3)) $((col + 46)) 12)" == "        1234" ]] || fail "road number '$(e2e_text $((row + 3)) $((col + 46)) 12)'"
[[ "$(e2e_attr $((row + 3)) $((col + 4)))" == 07 ]] || fail "the record found is not highlighted"
key Escape
key Escape
key Escape
key Escape
e2e_wait_for "ended with 0" || fail "the program did not end"
echo "roster tables end-to-end: ok"
