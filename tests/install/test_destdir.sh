#!/usr/bin/env bash
# cmake --install of the build into a DESTDIR and under another prefix: the
# executables in bin/, the manual pages gzipped in share/man/man1/, README,
# copyright and changelog in share/doc/carledger/, nothing else; the
# installed program runs, and every manual page of the tree lints clean.
#
#   test_destdir.sh BUILD SOURCE EXECUTABLE-NAME...
set -uo pipefail
build=$1 source=$2; shift 2
here=$(mktemp -d)
trap 'rm -rf "$here"' EXIT
source "$(dirname "$0")/man_lint.sh"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The files an install must hold under its prefix, sorted.
expected() {
  local name
  for name in "$@"; do echo "bin/$name"; echo "share/man/man1/$name.1.gz"; done
  printf '%s\n' share/doc/carledger/README.md share/doc/carledger/changelog.Debian.gz share/doc/carledger/copyright
}
want=$(expected "$@" | LC_ALL=C sort)

DESTDIR="$here/root" cmake --install "$build" --prefix /usr >"$here/log" 2>&1 || { cat "$here/log"; fail "install into DESTDIR"; }
got=$(cd "$here/root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$got" = "$(sed 's|^|usr/|' <<<"$want")" ] || fail "DESTDIR install holds"$'\n'"$got"
cmake --install "$build" --prefix "$here/opt" >"$here/log" 2>&1 || { cat "$here/log"; fail "install under a prefix"; }
got=$(cd "$here/opt" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$got" = "$want" ] || fail "install under a prefix holds"$'\n'"$got"

# The README's command, staged into a DESTDIR instead of run with sudo.
readme=$(awk '/^## / { s = ($0 == "## Install") } s && /^    sudo cmake --install / { sub(/^    sudo /, ""); print }' \
         "$source/README.md")
read -ra words <<<"$readme"
if [ "${words[*]:0:3}" = "cmake --install build" ]; then
  words[2]=$build
  DESTDIR="$here/readme" "${words[@]}" >"$here/log" 2>&1 || { cat "$here/log"; fail "README's $readme"; }
  prefix=$(sed -n 's/.*--prefix \([^ ]*\).*/\1/p' <<<"$readme")
  [ -x "$here/readme$prefix/bin/carledger" ] || fail "README's $readme installed no bin/carledger under $prefix"
else
  fail "README's Install section shows no 'sudo cmake --install build': '$readme'"
fi

for name in "$@"; do
  [ -x "$here/opt/bin/$name" ] || fail "bin/$name is not executable"
  [ "$("$here/opt/bin/$name" --version </dev/null | head -1 | sed 's/ (carledger)//')" = "$name 1.1" ] ||
      fail "installed $name --version"
  [ "$(stat -c %a "$here/opt/share/man/man1/$name.1.gz")" = 644 ] || fail "$name.1.gz is not 644"
  man_lint "$here/opt/share/man/man1/$name.1.gz" || fail "installed man page of $name"
  grep -q '^\.B.* \\-\\-version' <(zcat "$here/opt/share/man/man1/$name.1.gz") || fail "$name.1 names no --version"
done
cmp -s "$source/README.md" "$here/opt/share/doc/carledger/README.md" || fail "README.md differs"
for page in "$source"/man/*.1; do man_lint "$page" || fail "man page $(basename "$page")"; done

[ "$failures" -eq 0 ] || exit 1
echo "ok"
