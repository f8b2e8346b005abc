#!/usr/bin/env bash
# Entering a collection at the real program's timing: keys typed ahead of a
# roster table's pause reach the screen that the table key opens and never
# a stored record; ten similar DELUXE cars entered with Ins and with F3,
# the keys of each way counted.
set -euo pipefail
binary="$(realpath "$1")"
csv="$(dirname "$binary")/carledger-csv"
source "$(dirname "$0")/lib.sh"
fail() { e2e_fail "$@"; }
e2e_program_folder
folder="$E2E_FOLDER"

# The first start makes the record files; the lookups and two cars go in
# through carledger-csv.
e2e_make_files "$binary"
cat > "$folder/cars.csv" <<'CSV'
RECORDNUMBER,CATEGORY,MODSCALE,MODMFGR,MODMODEL,MODROAD,MODNUMBER,PROROAD,NOTES
1,BOXCAR,HO,ATHEARN,40FT BOX,UP,100,UP,FIRST CAR
2,TANK CAR,HO,ATLAS,TANK,UP,200,UP,SECOND CAR
CSV
(cd "$folder" && "$csv" import ROSTER cars.csv --add-lookups >/dev/null) || fail "the cars were not imported"
stored() { sqlite3 "$folder/ROSTER.DAT" ".mode quote" "SELECT * FROM records ORDER BY position" \
    "SELECT * FROM notes ORDER BY position"; }
before="$(stored)"

# Main menu, Equipment Roster, STANDARD, the table by railroad marks.
to_standardname() {
    e2e_start_program "$binary"
    e2e_wait_for "CARLEDGER - Version 1.1" || fail "no main menu"
    e2e_send e Enter
    e2e_wait_for "Select the program" || fail "no level selection"
    e2e_send Enter
    e2e_wait_for "STANDARD LEVEL" || fail "no STANDARD menu"
    e2e_send Enter
    e2e_wait_for "Enter the Railroad REPORTING MARKS to look for...[" || fail "no STANDARDNAME"
    sleep 0.3
}
# Keys 0.1 s apart: each key arrives during the pause after the one before.
slowly() {
    local k
    for k in "$@"; do
        e2e_send "$k"
        sleep 0.1
    done
}
# Leaves the program from a roster table: the table, the two menus, the main menu.
leave() {
    local i
    for i in 1 2 3 4; do
        e2e_send Escape
        sleep 0.3
    done
    e2e_wait_for "ended with 0" || fail "the program did not end"
    e2e_kill
}

to_standardname
slowly IC T A N K
e2e_wait_for "Record will be Added" || fail "Ins did not open the add form"
sleep 0.3
e2e_capture
[[ "$(e2e_text 8 6 6)" == "TANK  " ]] || fail "the add form's first field holds '$(e2e_text 8 6 6)', not TANK"
e2e_send Escape
sleep 0.3
e2e_send Escape
e2e_wait_gone "Record will be Added" || fail "the add form stayed open"

slowly Enter X
e2e_wait_for "Record will be Changed" || fail "Enter did not open the change form"
sleep 0.3
e2e_capture
[[ "$(e2e_text 8 6 1)" == "X" ]] || fail "the change form's first field does not start with X"
e2e_send Escape
sleep 0.3
e2e_send Escape
e2e_wait_gone "Record will be Changed" || fail "the change form stayed open"

slowly DC Y
e2e_wait_for "Press Enter to Delete" || fail "Del did not open the delete confirmation"
sleep 0.3
e2e_send Escape
e2e_wait_gone "Press Enter to Delete" || fail "the delete confirmation stayed open"
leave
[[ "$(stored)" == "$before" ]] || fail "a stored record changed"

# Ten similar DELUXE cars in an empty roster, once with Ins for every car
# and once with F3 after the first: the same ten records, the keys counted.
keys=0
send() {
    keys=$((keys + $#))
    e2e_send "$@"
}
type_text() {
    keys=$((keys + ${#1}))
    e2e_type "$1"
}
# One field typed and accepted.
field() {
    type_text "$1"
    send Enter
}
# Every field of a DELUXE car on RECORDFORM, saved with F10 in the notes.
# Money is typed with its point, which enters it the same in either style.
whole_car() {
    field BOXCAR; field HO; field UP; field "$1"; field ATHEARN; field "40FT BOX"
    field PLASTIC; field "BOXCAR RED"; field 14.95; field "SHELF 3"; field "$2."
    field PULLMAN; field PS-1; field UP; field "$1"
    type_text "WEATHERED"
    send F10
}
# F3 on the car just saved: over category-type, scale and marks to the road
# number, then on to the value, and saved.
copied_car() {
    send F3 Enter Enter Enter
    field "$1"
    send Enter Enter Enter Enter Enter Enter
    type_text "$2."
    send F10
}
# The form closed and the table shows the car just saved.
wait_saved() {
    e2e_wait_gone "Record will be Added" || fail "car $1 was not saved"
    e2e_wait_for "$1" || fail "the table does not show car $1"
}
to_modroadtable() {
    e2e_start_program "$binary"
    e2e_wait_for "CARLEDGER - Version 1.1" || fail "no main menu"
    e2e_send e Enter
    e2e_wait_for "Select the program" || fail "no level selection"
    e2e_send Down Enter
    e2e_wait_for "DELUXE LEVEL" || fail "no DELUXE menu"
    e2e_send Down Enter
    e2e_wait_for "Record will be Added" || fail "the empty roster did not open the add form"
}
ten_cars() {
    local way="$1" n
    sqlite3 "$folder/ROSTER.DAT" "DELETE FROM notes; DELETE FROM records"
    to_modroadtable
    keys=0
    whole_car 1001 21
    wait_saved 1001
    for n in $(seq 2 10); do
        sleep 0.6
        if [[ "$way" == ins ]]; then
            send IC
            e2e_wait_for "Record will be Added" || fail "Ins did not open the form"
            whole_car $((1000 + n)) $((20 + n))
        else
            copied_car $((1000 + n)) $((20 + n))
        fi
        wait_saved $((1000 + n))
    done
    sleep 0.6
    leave
}
# The ten cars as stored, record numbers and road numbers, values and notes.
cars() { sqlite3 "$folder/ROSTER.DAT" "SELECT RECORDNUMBER, CATEGORY, MODSCALE, MODMFGR, MODMODEL, MODROAD,
    MODNUMBER, MODMATERIAL, MODPAINT, COST, LOCATION, CURRENTVALUE, PROMFGR, PROMODEL, PROROAD, PRONUMBER,
    (SELECT NOTES FROM notes WHERE notes.position = records.position)
    FROM records ORDER BY RECORDNUMBER"; }

ten_cars ins
with_ins=$keys
by_ins="$(cars)"
ten_cars f3
with_f3=$keys
by_f3="$(cars)"
[[ "$(echo "$by_ins" | wc -l)" == 10 ]] || fail "Ins: not ten cars: $by_ins"
[[ "$(echo "$by_ins" | head -1)" == "1|BOXCAR|HO|ATHEARN|40FT BOX|UP|1001|PLASTIC|BOXCAR RED|1495|SHELF 3|2100|PULLMAN|PS-1|UP|1001|WEATHERED"* ]] ||
    fail "Ins: the first car is $(echo "$by_ins" | head -1)"
# F3 copies the prototype's road number of the first car; the rest is the same.
expected_f3="$(echo "$by_ins" | awk -F'|' -v OFS='|' '{ $16 = 1001; print }')"
[[ "$by_f3" == "$expected_f3" ]] || fail "F3 stored other cars: $by_f3"
echo "keys for 10 similar DELUXE cars: $with_ins with Ins, $with_f3 with F3"
# README gives these counts.
readme="$(dirname "$0")/../../README.md"
grouped() { echo "$1" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta'; }
grep -q "takes $(grouped "$with_ins") keys" "$readme" && grep -q "with Ins and $with_f3 with F3" "$readme" ||
    fail "README does not give $with_ins keys with Ins and $with_f3 with F3"
