#!/bin/bash
# check_csv_off.sh SOURCE_DIR CMAKE CTEST GENERATOR CARLEDGER_HTML
# Configures the tree as README's command with -DCARLEDGER_CSV=OFF does
# (tests and benchmarks on, to see which are left out), in a throwaway
# folder, and checks that the CSV library is never looked for or
# linked, that carledger-csv, its library, its tests and benchmark and the
# tests that run carledger-csv are not there, and that the program,
# carledger-html and their tests are. The program's sources are the same
# with the option on or off, so the build of this tree (option on) compiles
# them; of it, CARLEDGER_HTML (carledger-html as built) must load no CSV
# library either. Configuring only keeps the check to seconds.
set -u
usage="usage: check_csv_off.sh SOURCE_DIR CMAKE CTEST GENERATOR CARLEDGER_HTML"
source_dir="${1:?$usage}" cmake="${2:?$usage}" ctest="${3:?$usage}" generator="${4:?$usage}" html="${5:?$usage}"
build="$(mktemp -d)"
trap 'rm -rf "$build"' EXIT
failed=0
fail() { echo "$*" >&2; failed=1; }

# README's "cmake -S . -B FOLDER OPTIONS", with OPTIONS as written.
readme="$(sed -n 's/^    \(cmake -S \. -B [^ ]* .*-DCARLEDGER_CSV=OFF.*\)$/\1/p' "$source_dir/README.md" | head -1)"
[[ -n $readme ]] || { echo "README shows no cmake command with -DCARLEDGER_CSV=OFF" >&2; exit 1; }
read -ra words <<< "$readme"
if ! "$cmake" -S "$source_dir" -B "$build" -G "$generator" "${words[@]:5}" -DCARLEDGER_TESTS=ON \
        -DCARLEDGER_BENCH=ON > "$build/configure.log" 2>&1; then
    cat "$build/configure.log" >&2
    echo "configuring with -DCARLEDGER_CSV=OFF failed" >&2
    exit 1
fi

grep -q '^LIBCSV_' "$build/CMakeCache.txt" && fail "the CSV library was looked for: $(grep '^LIBCSV_' "$build/CMakeCache.txt")"
linked="$(grep -rlE 'libcsv\.so|-lcsv( |$)' "$build" --exclude=configure.log)"
[[ -z $linked ]] || fail "the CSV library is linked by: $linked"

# target FOLDER NAME: the build holds the target NAME (made in FOLDER).
target() { [[ -d $build/$1/CMakeFiles/$2.dir ]]; }
for name in carledger-csv csv; do
    target . "$name" && fail "the build makes $name"
done
target tests csv_tests && fail "the build makes csv_tests"
target bench bench_csv && fail "the build makes bench_csv"
for name in carledger carledger-html html csv_records; do
    target . "$name" || fail "the build does not make $name"
done
target tests html_tests || fail "the build does not make html_tests"

tests="$(cd "$build" && "$ctest" -N 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: //p')"
[[ -n $tests ]] || fail "ctest lists no test"
for name in browser.roster_page e2e.test_readme_commands readme.quick_run; do
    grep -qx "$name" <<< "$tests" && fail "ctest runs $name"
done
while read -r script; do
    name="e2e.$(basename "$script" .sh)"
    grep -qx "$name" <<< "$tests" && fail "ctest runs $name, which runs carledger-csv"
done < <(grep -l 'carledger-csv' "$source_dir"/tests/e2e/*.sh)
grep -q '^e2e\.' <<< "$tests" || fail "ctest runs no end-to-end test"
for name in install.destdir install.package; do
    grep -qx "$name" <<< "$tests" || fail "ctest does not run $name"
done

needed="$(readelf -d "$html" | grep -i 'NEEDED.*libcsv')"
[[ -z $needed ]] || fail "carledger-html loads the CSV library: $needed"
exit $failed
