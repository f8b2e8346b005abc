#!/bin/bash
# check_fence.sh SOURCE_DIR
# Scans the source tree for includes the layer views cannot stop, because
# they do not go through a view: a relative include ("../x.h", anywhere in
# the tree), and an outside library's header outside the one folder that
# wraps it (SQLite in records/, the terminal library in platform/, the CSV
# library in csv/). Tests and benchmarks may open record files with SQLite
# themselves; the other rules hold for them too. Prints each offending line
# as file:line: text and fails if there is one.
set -u
root="${1:?usage: check_fence.sh SOURCE_DIR}"
cd "$root" || exit 2

# Every C and C++ source of the tree, builds left out.
mapfile -d '' sources < <(find . \( -path './build*' -o -path './.git' \) -prune -o -type f \
    \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.cxx' -o -name '*.h' -o -name '*.hh' \
       -o -name '*.hpp' -o -name '*.inc' -o -name '*.ipp' \) -print0 | sort -z)
if ((${#sources[@]} == 0)); then
    echo "no sources under $root" >&2
    exit 2
fi

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*'
failed=0

# report RULE: prints the grep hits read from standard input under RULE;
# fails if there is one.
report() {
    local hits
    hits="$(cat)"
    [[ -z $hits ]] && return 0
    echo "$1:" >&2
    echo "$hits" >&2
    return 1
}

grep -nHE "${include}[\"<][[:space:]]*\.\.?/" "${sources[@]}" | report "relative include" || failed=1

# check_library NAME PATTERN ALLOWED...: a header matching PATTERN (in quotes
# or angle brackets) only in the ALLOWED folders, tests/ and bench/ aside.
check_library() {
    local name="$1" pattern="$2"
    shift 2
    local files=() file allowed keep
    for file in "${sources[@]}"; do
        keep=1
        for allowed in "$@"; do
            [[ $file == ./$allowed/* ]] && keep=0
        done
        ((keep)) && files+=("$file")
    done
    ((${#files[@]})) || return 0
    grep -nHE "${include}[\"<][[:space:]]*(${pattern})[[:space:]]*[\">]" "${files[@]}" | report "$name"
}

check_library "SQLite outside records/" 'sqlite3(ext)?\.h' records tests bench || failed=1
check_library "the terminal library outside platform/" \
    'ncurses[^">]*|curses\.h|term\.h|termcap\.h|unctrl\.h|panel\.h' platform || failed=1
check_library "the CSV library outside csv/" 'csv\.h' csv || failed=1

# values, the bottom layer, is pure: none of its sources includes a header
# of files, streams, the system or threads.
values_sources=()
for file in "${sources[@]}"; do
    [[ $file == ./values/* ]] && values_sources+=("$file")
done
if ((${#values_sources[@]})); then
    grep -nHE "${include}<[[:space:]]*(iostream|istream|ostream|fstream|filesystem|thread|mutex|future|unistd\.h|fcntl\.h|poll\.h|termios\.h|sys/[^>]*)[[:space:]]*>" \
        "${values_sources[@]}" | report "I/O in values/" || failed=1
fi

exit $failed
