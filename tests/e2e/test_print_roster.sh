#!/usr/bin/env bash
# The STANDARD category roster of an empty roster, printed from the menus
# through the system's print command: one job of one 66-line page, with the
# options of the print system's text filter.
set -euo pipefail
binary="$(realpath "$1")"
source "$(dirname "$0")/lib.sh"
fail() { e2e_fail "$@"; }
e2e_program_folder
folder="$E2E_FOLDER"

# An lp of our own, first on PATH, that keeps each job it is given.
mkdir -p "$folder/bin" "$folder/jobs"
cat > "$folder/bin/lp" <<LP
#!/bin/sh
n=\$(ls "$folder/jobs" | wc -l)
printf '%s\\n' "\$@" > "$folder/args"
cat > "$folder/jobs/job\$n"
LP
chmod +x "$folder/bin/lp"
export PATH="$folder/bin:$PATH"

e2e_start_program "$binary"
e2e_to_standard_print_menu
e2e_send Enter
for i in $(seq 1 200); do
    [[ -s "$folder/jobs/job0" ]] && break
    sleep 0.05
done
[[ -s "$folder/jobs/job0" ]] || fail "no print job"
e2e_wait_for "Select roster to print" || fail "the print menu is gone after printing"
e2e_running || fail "the program ended while printing"

job="$folder/jobs/job0"
[[ "$(ls "$folder/jobs" | wc -l)" == 1 ]] || fail "more than one job"
lines=$(tr -cd '\n' < "$job" | wc -c)
[[ "$lines" == 66 ]] || fail "the page has $lines lines, not 66"
! grep -q $'\f' "$job" || fail "a form feed was sent"
first=$(tr -d '\r' < "$job" | sed -n 1p)
[[ "${first:23:35}" == "CARLEDGER STANDARD EQUIPMENT ROSTER" ]] || fail "heading line 1: '$first'"
second=$(tr -d '\r' < "$job" | sed -n 2p)
[[ "${second:69:4}" == "Page" && "${second:74:3}" == "  1" ]] || fail "heading line 2: '$second'"

args=$(tr '\n' ' ' < "$folder/args")
expected="-s -o document-format=text/plain -o cpi=10.5 -o lpi=6.4 -o page-left=18 -o page-right=18 -o page-top=18 -o page-bottom=18 "
[[ "$args" == "$expected" ]] || fail "lp was given: $args"

e2e_send Escape Escape Escape Escape Escape
e2e_wait_for "ended with 0" || fail "the program did not end"
echo "print roster end-to-end: ok"
