#!/usr/bin/env bash
# Backup sets in a real terminal: a changed roster gets a set at the next
# start; a backup that cannot be made shows on the main menu's bottom row
# until the first key, in black on light grey, and the program goes on.
set -euo pipefail
binary="$(realpath "$1")"
source "$(dirname "$0")/lib.sh"
fail() { e2e_fail "$@"; }
e2e_program_folder
folder="$E2E_FOLDER"

start() { e2e_start_program "$binary"; }
end() {
    e2e_send Escape
    e2e_wait_for "ended with 0" || fail "Esc did not end the program"
    e2e_kill
}
add_category() { sqlite3 "$folder/RRCAT.DAT" "INSERT INTO records (CATEGORY) VALUES ('$1')"; }

# The first start makes empty files: nothing worth a set.
start
e2e_wait_for "CARLEDGER - Version 1.1" || fail "no main menu"
end
[[ ! -e "$folder/BACKUP" ]] || fail "a set of empty files"

add_category "Tank Car"
start
e2e_wait_for "CARLEDGER - Version 1.1" || fail "no main menu"
end
sets=("$folder"/BACKUP/2*)
[[ ${#sets[@]} == 1 && -f "${sets[0]}/RRCAT.DAT" ]] || fail "no set after a change: ${sets[*]}"
[[ "$(sqlite3 "file:${sets[0]}/RRCAT.DAT?immutable=1" 'select CATEGORY from records')" == "Tank Car" ]] \
    || fail "the set does not hold the category-type"

# A backup that cannot be made: BACKUP/ is a file.
add_category "Box Car"
mv "$folder/BACKUP" "$folder/BACKUP.kept"
: > "$folder/BACKUP"
start
e2e_wait_for "BACKUP NOT MADE: DISK ERROR" || fail "no notice of the failed backup"
e2e_capture
line=" BACKUP NOT MADE: DISK ERROR "
col=$(( (80 - ${#line}) / 2 + 1 ))
[[ "$(e2e_text 25 "$col" ${#line})" == "$line" ]] || fail "notice not centred on row 25: '$(e2e_text 25 1 80)'"
[[ "$(e2e_attr 25 $((col + 1)))" == 70 ]] || fail "notice not black on light grey: $(e2e_attr 25 $((col + 1)))"
[[ "$(e2e_text 3 30 23)" == "CARLEDGER - Version 1.1" ]] || fail "main menu changed under the notice"
[[ "$(e2e_attr 25 1)" == 17 ]] || fail "row 25 around the notice is not the menu's shade"
e2e_send Down
e2e_wait_gone "BACKUP NOT MADE" || fail "the notice stayed after a key"
e2e_capture
[[ "$(e2e_attr 25 $((col + 1)))" == 17 ]] || fail "row 25 not put back: $(e2e_attr 25 $((col + 1)))"
[[ "$(e2e_attr 12 17)" == 17 ]] || fail "Down did not move the highlight"
end
[[ "$(sqlite3 "$folder/RRCAT.DAT" 'select count(*) from records')" == 2 ]] || fail "record file changed"
echo "backup sets end-to-end: ok"
