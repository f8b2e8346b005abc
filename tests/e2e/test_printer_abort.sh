#!/usr/bin/env bash
# A print command that fails: the printer-fault window keeps its texts and
# shows lp's own reason on its blank row 8; Abort ends the program with exit
# status 1, the terminal restored, so that a script sees it.
set -euo pipefail
binary="$(realpath "$1")"
source "$(dirname "$0")/lib.sh"
fail() { e2e_fail "$@"; }
e2e_program_folder
folder="$E2E_FOLDER"

mkdir -p "$folder/bin"
cat > "$folder/bin/lp" <<'LP'
#!/bin/sh
cat > /dev/null
echo 'lp: Error - No default destination.' >&2
exit 1
LP
chmod +x "$folder/bin/lp"
export PATH="$folder/bin:$PATH"

e2e_start_program "$binary"
e2e_to_standard_print_menu
e2e_send Enter
e2e_wait_for "Printer off-line" 5 || fail "a failing lp did not open the printer-fault window"
e2e_capture
[[ "$(e2e_text 8 14 35)" == "lp: Error - No default destination." ]] || fail "no reason on row 8: '$(e2e_text 8 14 51)'"
[[ "$(e2e_attr 8 14)" == 4F ]] || fail "the reason is not white on red: $(e2e_attr 8 14)"
[[ "$(e2e_text 9 14 12)" == "Error on PRN" ]] || fail "row 9 changed: '$(e2e_text 9 14 40)'"
[[ "$(e2e_text 10 14 16)" == "Printer off-line" ]] || fail "row 10 changed"
e2e_send a
e2e_wait_for "ended with 1" || fail "Abort did not end the program with status 1"
[[ "$(e2e_format '#{alternate_on}')" == 0 ]] || fail "alternate screen still on after Abort"
echo "printer abort end-to-end: ok"
