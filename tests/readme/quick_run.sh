#!/bin/bash
# quick_run.sh BUILD_DIR
# The README's quick run, `ctest --test-dir build -LE slow`, leaves out the
# test that runs the README's commands and keeps the others; the full run
# keeps it.
set -u
build="${1:?usage: quick_run.sh BUILD_DIR}"
full="$(ctest --test-dir "$build" -N)" || exit 2
quick="$(ctest --test-dir "$build" -N -LE slow)" || exit 2
count() { sed -n 's/^Total Tests: //p' <<< "$1"; }
grep -q 'e2e\.test_readme_commands$' <<< "$full" || { echo "the full run lacks the README test" >&2; exit 1; }
if grep -q 'e2e\.test_readme_commands$' <<< "$quick"; then echo "the quick run holds the README test" >&2; exit 1; fi
(($(count "$quick") == $(count "$full") - 1)) || {
    echo "the quick run leaves out $(($(count "$full") - $(count "$quick"))) tests, not 1" >&2
    exit 1
}
