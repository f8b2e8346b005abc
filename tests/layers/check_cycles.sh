#!/bin/bash
# check_cycles.sh SOURCE_DIR
# Builds the include graph of the source tree and fails on a cycle in it:
# between files (a header that, through its includes, includes itself) and
# between folders (a folder, that is a layer or a library, whose files
# include a header of another folder whose files include, directly or not,
# a header of the first). A quoted include is resolved as the compiler does
# for the tree: beside the including file, then from the top of the tree
# (the layer folders), then, for tests, from tests/; one that names no file
# of the tree (a generated header) has no edge. Prints each cycle.
set -u
root="${1:?usage: check_cycles.sh SOURCE_DIR}"
cd "$root" || exit 2

mapfile -t sources < <(find . \( -path './build*' -o -path './.git' \) -prune -o -type f \
    \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
((${#sources[@]})) || { echo "no sources under $root" >&2; exit 2; }

# resolve FILE HEADER: sets target to the file of the tree that FILE's
# include of HEADER names, or to nothing.
resolve() {
    local candidate
    target=""
    for candidate in "${1%/*}/$2" "$2" "tests/$2"; do
        [[ $candidate == tests/* && $1 != tests/* ]] && continue
        if [[ -f $candidate ]]; then
            target="$candidate"
            return
        fi
    done
}

# Every quoted include as FILE HEADER, read in one pass.
mapfile -t pairs < <(awk '
    match($0, /^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"/) {
        header = substr($0, RSTART, RLENGTH); sub(/^[^"]*"/, "", header); sub(/"$/, "", header)
        print FILENAME, header
    }' "${sources[@]}")

file_edges="" folder_edges="" failed=0
for pair in "${pairs[@]}"; do
    file="${pair%% *}" header="${pair#* }"
    resolve "$file" "$header"
    [[ -n $target ]] || continue
    if [[ $target == "$file" ]]; then
        echo "$file includes itself" >&2
        failed=1
    fi
    file_edges+="$file $target"$'\n'
    from="${file%/*}" to="${target%/*}"
    [[ $from != "$to" ]] && folder_edges+="$from $to"$'\n'
done

# cycles WHAT EDGES: tsort finds the cycles; prints each as one line,
# "a -> b -> c", under WHAT.
cycles() {
    local found
    found="$(sort -u <<< "$2" | tsort 2>&1 >/dev/null)" && return 0
    echo "an include cycle between $1:" >&2
    awk '/input contains a loop:/ { if (line != "") print line; line = ""; next }
         { sub(/^tsort: /, ""); line = line == "" ? "  " $0 : line " -> " $0 }
         END { if (line != "") print line }' <<< "$found" | sort -u >&2
    return 1
}
cycles files "$file_edges" || failed=1
cycles folders "$folder_edges" || failed=1
exit $failed
