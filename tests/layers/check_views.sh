#!/bin/bash
# check_views.sh SOURCE_DIR LAYERS_DIR NAME=FOLDER...
# Checks that each layer's view (LAYERS_DIR/NAME, built by CMake from
# CARLEDGER_VIEW_NAME) holds exactly what the sources of FOLDER (its .cpp and
# .h files, subfolders aside) need to compile, so that a view cannot grow
# stale. What they need is every header of the tree they include in quotes,
# and what those headers include in turn, as far as the compiler follows.
# An entry of a view (a folder or a header) fails when none of the needed
# headers lies in it (stale), and a needed header fails when no entry holds
# it (missing). Entries never nest (CMake refuses a view where one lies
# inside another), so a view that passes is the least one of its entries'
# kind: each entry holds needed headers that no other entry holds. An
# include that names no file of the tree (a generated header) is left to
# the build.
set -u
root="${1:?usage: check_views.sh SOURCE_DIR LAYERS_DIR NAME=FOLDER...}"
layers="${2:?usage: check_views.sh SOURCE_DIR LAYERS_DIR NAME=FOLDER...}"
shift 2
cd "$root" || exit 2
(($# > 0)) || { echo "no layers given" >&2; exit 2; }

# The quoted includes of each file, read once: "a b c" by file.
declare -A included
includes_of() {
    if [[ ! -v included[$1] ]]; then
        included[$1]="$(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$1" | tr '\n' ' ')"
    fi
}

# inside PATH ENTRY: PATH is ENTRY or lies in the folder ENTRY.
inside() { [[ $1 == "$2" || $1 == "$2"/* ]]; }

failed=0
for layer in "$@"; do
    name="${layer%%=*}" folder="${layer#*=}"
    view="$layers/$name"
    if [[ ! -d $view || ! -d $folder ]]; then
        echo "$name: no view at $view or no folder $folder" >&2
        failed=1
        continue
    fi

    # The needed headers: the closure of the quoted includes of the sources.
    mapfile -t sources < <(find "$folder" -maxdepth 1 -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
    declare -A needed=()
    queue=("${sources[@]}")
    declare -A visited=()
    while ((${#queue[@]})); do
        file="${queue[-1]}"
        unset 'queue[-1]'
        [[ -v visited[$file] ]] && continue
        visited[$file]=1
        includes_of "$file"
        for header in ${included[$file]}; do
            [[ -f $header ]] || continue
            needed[$header]=1
            queue+=("$header")
        done
    done

    # The entries of the view: the links CMake made, as paths of the tree.
    mapfile -t entries < <(cd "$view" && find . -type l | sed 's|^\./||' | sort)
    for entry in "${entries[@]}"; do
        used=""
        for header in "${!needed[@]}"; do
            if inside "$header" "$entry"; then
                used=1
                break
            fi
        done
        if [[ -z $used ]]; then
            echo "$name: the view holds $entry, which no source of $folder/ needs" >&2
            failed=1
        fi
    done
    for header in $(printf '%s\n' "${!needed[@]}" | sort); do
        held=""
        for entry in "${entries[@]}"; do
            if inside "$header" "$entry"; then
                held=1
                break
            fi
        done
        if [[ -z $held ]]; then
            echo "$name: $folder/ needs $header, which the view does not hold" >&2
            failed=1
        fi
    done
    unset needed visited
done
exit $failed
