#!/usr/bin/env bash
# Long work at start-up shows how far it is: a roster of 100,000 records
# whose keys must be rebuilt (made with sqlite3 as README shows, an index
# dropped) shows a percentage at the right end of the "REBUILDING KEY FILES
# FOR ROSTER.DAT" status line, growing, the line's own text unchanged.
set -euo pipefail
binary="$(realpath "$1")"
source "$(dirname "$0")/lib.sh"
fail() { e2e_fail "$@"; }
e2e_program_folder
folder="$E2E_FOLDER"

e2e_make_files "$binary"

sqlite3 "$folder/ROSTER.DAT" "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
    INSERT INTO records (RECORDNUMBER, CATEGORY, MODSCALE, MODMFGR, MODMODEL, MODROAD, MODNUMBER, PROROAD)
    SELECT i, 'BOX CAR ' || (i % 37), 'HO', 'MAKER ' || (i % 101), 'MODEL ' || (i % 997), 'UP' || (i % 13),
           i * 7, 'SP' FROM n;
    DROP INDEX STANDARD;"

status="REBUILDING KEY FILES FOR ROSTER.DAT"
centred="$(printf '%*s%s%*s' 22 '' "$status" 23 '')"
e2e_start_program "$binary"
declare -A seen=()
order=""
for i in $(seq 1 1500); do
    line="$(e2e_tmux capture-pane -p -t "$E2E_TARGET" -S 24 -E 24 2> /dev/null || true)"
    if [[ "$line" == *"$status"* ]]; then
        line="$(printf '%-80s' "$line")"
        [[ "${line:0:76}" == "${centred:0:76}" ]] || fail "the status line's text changed: '${line:0:76}'"
        percent="${line:76:4}"
        percent="${percent// /}"
        if [[ -n "$percent" && -z "${seen[$percent]:-}" ]]; then
            [[ "$percent" =~ ^[0-9]{1,2}%$ ]] || fail "not a percentage right of the status line: '$percent'"
            seen[$percent]=1
            order+="$percent "
        fi
    fi
    e2e_plain | grep -qF "CARLEDGER - Version 1.1" && break
    sleep 0.01
done
e2e_wait_for "CARLEDGER - Version 1.1" 30 || fail "no main menu after the rebuild"
(( ${#seen[@]} >= 2 )) || fail "fewer than two percentages seen during the rebuild: '$order'"
previous=-1
for p in $order; do
    (( ${p%\%} > previous )) || fail "the percentage went back: $order"
    previous=${p%\%}
done
e2e_send Escape
e2e_wait_for "ended with 0" || fail "the program did not end"
[[ "$(sqlite3 "$folder/ROSTER.DAT" "SELECT count(*) FROM records INDEXED BY STANDARD")" == 100000 ]] \
    || fail "the rebuilt key does not hold every record"
echo "start-up progress end-to-end: ok ($order)"
