#!/usr/bin/env bash
# A print command that hangs does not hang the program: after a second the
# bottom row says that the program waits for the printer, the keyboard stays
# live, F12 (Ctrl+Esc) gives up waiting and the printer-fault window opens,
# saying why; Retry sends the whole job again to an lp that now works.
set -euo pipefail
binary="$(realpath "$1")"
source "$(dirname "$0")/lib.sh"
fail() { e2e_fail "$@"; }
e2e_program_folder
folder="$E2E_FOLDER"

# The first lp hangs after taking nothing; the next one keeps the job.
mkdir -p "$folder/bin"
cat > "$folder/bin/lp" <<LP
#!/bin/sh
if [ ! -e "$folder/hung" ]; then
    touch "$folder/hung"
    exec sleep 600
fi
cat > "$folder/job"
LP
chmod +x "$folder/bin/lp"
export PATH="$folder/bin:$PATH"

e2e_start_program "$binary"
e2e_to_standard_print_menu
e2e_send Enter
for i in $(seq 1 200); do
    [[ -e "$folder/hung" ]] && break
    sleep 0.05
done
[[ -e "$folder/hung" ]] || fail "lp was not started"
waiting="WAITING FOR THE PRINTER - F12 TO STOP"
e2e_wait_for "$waiting" 5 || fail "no waiting line while lp hung"
e2e_capture
[[ "$(e2e_text 25 22 37)" == "$waiting" ]] || fail "the waiting line is not centred on row 25"
[[ "$(e2e_attr 25 22)" == 70 ]] || fail "the waiting line is not black on light grey: $(e2e_attr 25 22)"
e2e_send F12
e2e_wait_for "Printer off-line" 5 || fail "F12 while lp hung did not open the printer-fault window"
e2e_capture
[[ "$(e2e_text 8 14 48)" == "printing was stopped while lp was still running " ]] \
    || fail "no reason on row 8: '$(e2e_text 8 14 48)'"
[[ "$(e2e_text 25 22 37)" != "$waiting" ]] || fail "the waiting line stayed with the fault window"
e2e_send r
for i in $(seq 1 200); do
    [[ -s "$folder/job" ]] && break
    sleep 0.05
done
[[ -s "$folder/job" ]] || fail "Retry did not send the job"
lines=$(tr -cd '\n' < "$folder/job" | wc -c)
[[ "$lines" == 66 ]] || fail "the job sent again has $lines lines, not 66"
e2e_wait_for "Select roster to print" || fail "the print menu is gone after printing"
e2e_wait_gone "Printer off-line" 5 || fail "the printer-fault window stayed"
e2e_capture
[[ "$(e2e_text 25 22 37)" != "$waiting" ]] || fail "the waiting line stayed after lp returned"

e2e_send Escape Escape Escape Escape Escape
e2e_wait_for "ended with 0" || fail "the program did not end"
echo "hanging printer end-to-end: ok"
