#!/bin/bash
# format_script.sh SOURCE_DIR
# scripts/format.sh on a small git tree of three sources from SOURCE_DIR (a
# plain one, a window between clang-format off and on, and a copy of the
# plain one laid out badly) and one untracked badly laid out file: --check
# lists the bad tracked file alone and fails; format.sh lays it out as its
# original, keeps the window and leaves the untracked file alone; then
# --check passes and a second run changes nothing. Exits 77 (skipped)
# without clang-format 14.
set -u
src="${1:?usage: format_script.sh SOURCE_DIR}"
tree="$(mktemp -d /tmp/carledger-format-XXXXXX)"
trap 'rm -rf "$tree"' EXIT
fail() { echo "format_script: $*" >&2; exit 1; }

mkdir -p "$tree/scripts" "$tree/values" "$tree/menus"
cp "$src/.clang-format" "$tree/"
cp "$src/scripts/format.sh" "$tree/scripts/"
cp "$src/values/text.h" "$tree/values/text.h"
cp "$src/menus/MAIN.cpp" "$tree/menus/MAIN.cpp"
grep -q "// clang-format off" "$tree/menus/MAIN.cpp" || fail "menus/MAIN.cpp holds no clang-format off"
# The bad copy: every indent doubled, blanks before each semicolon.
sed -e 's/^\( *\)/\1\1/' -e 's/;$/ ;/' "$src/values/text.h" > "$tree/values/bad.h"
cp "$tree/values/bad.h" "$tree/values/untracked.h"
cmp -s "$tree/values/bad.h" "$src/values/text.h" && fail "the bad copy is laid out well"
cd "$tree" || exit 2
git init -q . && git add .clang-format scripts values/text.h values/bad.h menus/MAIN.cpp || fail "git"

out="$(bash scripts/format.sh --check 2>&1)"
rc=$?
((rc == 77)) && { echo "$out"; exit 77; }
((rc == 1)) || fail "--check on a badly laid out file exited $rc: $out"
listed="$(sed -n 's/^  //p' <<< "$out")"
[[ "$listed" == "values/bad.h" ]] || fail "--check listed \"$listed\", not values/bad.h alone"

bash scripts/format.sh || fail "format.sh failed"
cmp -s values/bad.h "$src/values/text.h" || fail "format.sh did not lay out values/bad.h as values/text.h"
cmp -s values/text.h "$src/values/text.h" || fail "format.sh changed values/text.h"
cmp -s menus/MAIN.cpp "$src/menus/MAIN.cpp" || fail "format.sh changed menus/MAIN.cpp (its window?)"
cmp -s values/untracked.h <(sed -e 's/^\( *\)/\1\1/' -e 's/;$/ ;/' "$src/values/text.h") ||
    fail "format.sh changed an untracked file"

bash scripts/format.sh --check >/dev/null 2>&1 || fail "--check fails after format.sh"
before="$(sha256sum values/*.h menus/*.cpp)"
bash scripts/format.sh || fail "format.sh failed the second time"
[[ "$(sha256sum values/*.h menus/*.cpp)" == "$before" ]] || fail "a second format.sh changed files"
echo "format.sh lays out the tracked files, keeps off regions and changes nothing the second time"
