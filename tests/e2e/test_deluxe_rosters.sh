#!/usr/bin/env bash
# The DELUXE roster by railroad, printed from the main menu through the
# system's print command: one job of two 66-line pages with the totals.
set -euo pipefail
binary="$(realpath "$1")"
source "$(dirname "$0")/lib.sh"
fail() { e2e_fail "$@"; }
e2e_program_folder
folder="$E2E_FOLDER"

# An lp of our own, first on PATH, that keeps each job it is given: the file
# named last on its command line, or what comes on its standard input.
mkdir -p "$folder/bin" "$folder/jobs"
cat > "$folder/bin/lp" <<LP
#!/bin/sh
n=\$(ls "$folder/jobs" | wc -l)
last=""
for a in "\$@"; do last="\$a"; done
if [ -n "\$last" ] && [ -f "\$last" ]; then cat "\$last"; else cat; fi > "$folder/job.part"
mv "$folder/job.part" "$folder/jobs/job\$n"
echo "request id is fake-\$n (1 file(s))"
LP
chmod +x "$folder/bin/lp"
export PATH="$folder/bin:$PATH"

# The first start makes the record files; then 20 records go in with the
# database's own tool and a dropped key makes the next start build them all.
e2e_make_files "$binary"
sqlite3 "$folder/ROSTER.DAT" <<'SQL'
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20)
INSERT INTO records
SELECT i, '', i, '', '', 0, 'HO', 'ATLAS', 'MODEL ' || i, CASE WHEN i % 2 = 1 THEN 'UP' ELSE 'ATSF' END, i,
       'PLASTIC', '', 0, '', CASE i WHEN 1 THEN 1000 WHEN 2 THEN 123450 ELSE 0 END, 'BOX CAR',
       x'', x'', x'', x'', x'', x'', x'', x'', i
FROM n;
DROP INDEX STANDARD;
SQL

e2e_start_program "$binary"
e2e_wait_for "CARLEDGER - Version 1.1" 30 || fail "no main menu after the keys were built"
e2e_send d Enter
e2e_wait_for "PRINT EQUIPMENT ROSTERS" || fail "no DELUXE print menu"
e2e_send Down Enter
for i in $(seq 1 200); do
    [[ -s "$folder/jobs/job0" ]] && break
    sleep 0.05
done
[[ -s "$folder/jobs/job0" ]] || fail "no print job"
sleep 0.2
e2e_running || fail "the program ended while printing"
e2e_wait_for "PRINT EQUIPMENT ROSTERS" || fail "the print menu is gone after printing"
[[ "$(ls "$folder/jobs" | wc -l)" == 1 ]] || fail "more than one job"

# The paper: carriage returns and form feeds left out, every page 66 lines.
job="$folder/jobs/job0"
tr -d '\r\f' < "$job" > "$folder/paper"
lines=$(wc -l < "$folder/paper")
[[ "$lines" == 132 ]] || fail "the job has $lines lines, not two pages of 66"
line() { sed -n "$1p" "$folder/paper" | sed 's/ *$//'; }
expect() {
    local n="$1" want="$2" got
    got="$(line "$n")"
    [[ "$got" == "$want" ]] || fail "line $n: '$got', expected '$want'"
}
# Texts at their columns: at COL TEXT [COL TEXT]...
at() {
    local out="" col
    while (($#)); do
        col=$1
        while ((${#out} < col - 1)); do out+=" "; done
        out+="$2"
        shift 2
    done
    printf '%s' "$out"
}
rule() { printf "%$2s" '' | tr ' ' "$1"; }
expect 1 "$(at 22 'MODEL RAILROAD CARLEDGER DELUXE ROSTER')"
[[ "$(line 2 | cut -c70-77)" == "Page   1" ]] || fail "page 1 number: '$(line 2)'"
expect 8 "$(at 8 ATSF 21 'BOX CAR' 54 PLASTIC 67 '$' 68 '  1,234.50')"
expect 9 "$(at 4 '           2' 21 'MODEL 2' 58 HO)"
expect 67 "$(line 1)"
[[ "$(line 68 | cut -c70-77)" == "Page   2" ]] || fail "page 2 number: '$(line 68)'"
expect 74 "$(at 8 UP 21 'BOX CAR' 54 PLASTIC 67 '$' 68 '      0.00')"
expect 78 "$(at 4 '          19' 21 'MODEL 19' 58 HO)"
expect 79 "$(at 4 "$(rule - 74)")"
expect 80 "$(at 23 'Total model pieces listed is...' 54 '   20')"
expect 81 "$(at 22 'Total listed value is...$' 48 '    1,244.50')"
expect 82 "$(rule = 79)"
for n in 63 64 65 66 83 132; do expect "$n" ""; done

e2e_send Escape Escape
e2e_wait_for "ended with 0" || fail "the program did not end"
echo "deluxe rosters end-to-end: ok"
