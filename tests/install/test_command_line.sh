#!/usr/bin/env bash
# --help, -h, --version and a wrong command line of each executable given,
# with no terminal (standard input from /dev/null, the output to files), in
# a folder that must stay empty: answers on the right stream with the right
# exit status, the version line with the libraries the process loads.
#
#   test_command_line.sh EXECUTABLE...
set -uo pipefail
folder=$(mktemp -d)     # the current folder of every run
outputs=$(mktemp -d)    # stdout and stderr, kept outside it
trap 'rm -rf "$folder" "$outputs"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

sqlite_version="SQLite $(sqlite3 --version | cut -d' ' -f1)"
ncurses_version="ncurses $(ncursesw6-config --version)"

# run NAME ARG...: the executable in the folder; sets status, out and err.
run() {
  local bin=$1; shift
  (cd "$folder" && "$bin" "$@" </dev/null >"$outputs/out" 2>"$outputs/err")
  status=$?
  out=$(cat "$outputs/out")
  err=$(cat "$outputs/err")
}

for binary in "$@"; do
  bin=$(realpath "$binary")
  name=$(basename "$bin")
  first="$name (carledger) 1.1"
  [ "$name" = carledger ] && first="carledger 1.1"

  run "$bin" --help
  [ "$status" -eq 0 ] || fail "$name --help: status $status"
  [[ "$out" == "Usage: $name"* ]] || fail "$name --help: said $(head -3 <<<"$out")"
  [[ "$out" == *"--version"* ]] || fail "$name --help does not name --version"
  [ -z "$err" ] || fail "$name --help: on stderr $err"
  help=$out

  run "$bin" -h
  [ "$status" -eq 0 ] && [ "$out" = "$help" ] || fail "$name -h: status $status, not the help"

  run "$bin" --version
  [ "$status" -eq 0 ] || fail "$name --version: status $status"
  expected=$(printf '%s\n%s\n%s' "$first" "$sqlite_version" "$ncurses_version")
  [ "$out" = "$expected" ] || fail "$name --version: said '$out', wanted '$expected'"
  [ -z "$err" ] || fail "$name --version: on stderr $err"

  run "$bin" --no-such-option
  [ "$status" -eq 2 ] || fail "$name --no-such-option: status $status"
  [ -z "$out" ] || fail "$name --no-such-option: on stdout $out"
  [ "$(head -1 <<<"$err")" = "$name: unknown option --no-such-option" ] || fail "$name --no-such-option: said $err"
  grep -q "^Usage: $name" <<<"$err" || fail "$name --no-such-option: no usage on stderr"

  (cd "$folder" && "$bin" --version </dev/null >/dev/full 2>"$outputs/err")
  status=$?
  [ "$status" -eq 1 ] || fail "$name --version >/dev/full: status $status"
  [ "$(cat "$outputs/err")" = "$name: cannot write to standard output" ] ||
      fail "$name --version >/dev/full: said $(cat "$outputs/err")"
done

# The program takes nothing else, and shows no control byte it is given.
for binary in "$@"; do
  [ "$(basename "$binary")" = carledger ] || continue
  run "$(realpath "$binary")" ROSTER.DAT
  [ "$status" -eq 2 ] && [ "$(head -1 <<<"$err")" = "carledger: unexpected argument ROSTER.DAT" ] ||
      fail "carledger ROSTER.DAT: status $status, said $err"
  run "$(realpath "$binary")" $'--\e]2;owned\a\e[2J'
  [ "$status" -eq 2 ] || fail "carledger with control bytes: status $status"
  [ "$(head -1 <<<"$err")" = "carledger: unknown option --U+001B]2;ownedU+0007U+001B[2J" ] ||
      fail "carledger with control bytes: said $(od -c <<<"$err" | head -3)"
done

[ -z "$(ls -A "$folder")" ] || fail "files made in the current folder: $(ls -A "$folder")"
[ "$failures" -eq 0 ] || exit 1
echo "ok"
