#!/usr/bin/env bash
# The README's two commands on a fresh copy of the source tree, in both
# orders: run.sh builds the program quietly and starts it (driven in tmux,
# left with Esc); test.sh after it configures with the tests on and runs
# them; run.sh after test.sh builds its own program again and starts it;
# test.sh fails when no test runs. The full test run is cut down to one
# test by CTEST_FLAGS, which test.sh honours; everything else is the real
# commands.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
fail() { e2e_fail "$@"; }
top="$(cd "$(dirname "$0")/../.." && pwd)"
unset BUILD_DIR CMAKE_FLAGS CTEST_FLAGS

copy="$(mktemp -d /tmp/carledger-readme-XXXXXX)"
log="$copy.log"
cleanup() { e2e_cleanup; rm -rf "$copy" "$log"; }
trap cleanup EXIT
# The tree as a fresh clone has it: the files git knows of, no build folders.
git -C "$top" ls-files -z --cached --others --exclude-standard |
    (cd "$top" && xargs -0 tar -cf - --no-recursion) | tar -xf - -C "$copy"
[[ -f "$copy/scripts/run.sh" && ! -e "$copy/build" && ! -e "$copy/build-run" ]] || fail "copy of the tree"

# run.sh in tmux: "building...", then the main menu; Esc ends it.
run_program() {
    e2e_program_folder
    e2e_start bash "$E2E_FOLDER" -c 'bash "$0"; echo "ended with $?"; exec sleep 600' "$copy/scripts/run.sh"
    trap cleanup EXIT  # the helpers set their own
    e2e_wait_for "CARLEDGER - Version 1.1" 1200 || fail "run.sh did not start the program"
    e2e_send Escape
    e2e_wait_for "ended with 0" 20 || fail "Esc did not end the program"
    local screen
    screen="$(e2e_plain | sed '/^$/d')"
    [[ "$screen" == $'building...\nended with 0' ]] || fail "run.sh said more than \"building...\": $screen"
    [[ -s "$E2E_FOLDER/ROSTER.DAT" ]] || fail "the program did not start in the folder run.sh was called from"
    e2e_cleanup
}

run_tests() {
    CTEST_FLAGS="$1" bash "$copy/scripts/test.sh" > "$log" 2>&1
}

run_program
[[ -x "$copy/build-run/carledger" ]] || fail "run.sh did not build into build-run/"
[[ ! -e "$copy/build-run/tests" ]] || fail "run.sh built the tests"

run_tests "-R ^HarnessTest\.ClockRollsOverMidnight$" || { cat "$log" >&2; fail "test.sh after run.sh failed"; }
grep -q "CARLEDGER_TESTS:BOOL=ON" "$copy/build/CMakeCache.txt" || fail "test.sh did not configure with the tests on"
grep -q "100% tests passed, 0 tests failed out of 1" "$log" || { cat "$log" >&2; fail "test.sh ran no test"; }

if run_tests "-R ^NoSuchTest$"; then cat "$log" >&2; fail "test.sh passed with no test run"; fi

rm -rf "$copy/build-run"
run_program
echo "README commands hold in both orders"
