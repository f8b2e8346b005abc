#!/usr/bin/env bash
# Lays out every tracked *.cpp and *.h as .clang-format says, in place;
# running it again changes nothing.
#
#   bash scripts/format.sh           formats the files
#   bash scripts/format.sh --check   changes nothing; lists the files that are
#                                    not formatted and fails (exit 1) if one is
#
# Needs clang-format 14 (`scripts/install-deps.sh test` installs it); other
# versions lay out some code differently. Without it the check says so and
# exits 77, which ctest counts as skipped, and formatting fails.
set -euo pipefail
cd "$(dirname "$0")/.."
check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

tool=""
for t in clang-format-14 clang-format; do
  if command -v "$t" >/dev/null && [[ "$("$t" --version)" =~ version\ 14\. ]]; then tool=$t; break; fi
done
if [[ -z "$tool" ]]; then
  found=$(clang-format --version 2>/dev/null || echo "none")
  echo "format: clang-format 14 is not installed (found: $found); scripts/install-deps.sh test installs it" >&2
  $check && exit 77
  exit 1
fi

# The tracked sources; in a copy of the tree without git, every source
# outside the build folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
else
  mapfile -d '' files < <(find . \( -path './build*' -o -path './.git' \) -prune -o -type f \
      \( -name '*.cpp' -o -name '*.h' \) -printf '%P\0' | sort -z)
fi
present=()
for f in "${files[@]}"; do [[ -f "$f" ]] && present+=("$f"); done  # not those deleted but not yet committed
files=("${present[@]}")
((${#files[@]} > 0)) || { echo "format: no sources found" >&2; exit 2; }

jobs=$(nproc)
if ! $check; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 20 -P "$jobs" "$tool" --style=file -i
  exit 0
fi
# The files that are not formatted, one a line (a file at a time, so that
# the parallel checks' lines do not mix).
unformatted=$(printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "$jobs" sh -c \
  '"$0" --style=file --dry-run -Werror --ferror-limit=1 "$1" >/dev/null 2>&1 || echo "$1"' "$tool" | sort)
if [[ -n "$unformatted" ]]; then
  echo "format: not laid out as .clang-format says (bash scripts/format.sh formats them):" >&2
  sed 's/^/  /' <<< "$unformatted" >&2
  exit 1
fi
echo "format: ${#files[@]} files laid out as .clang-format says"
