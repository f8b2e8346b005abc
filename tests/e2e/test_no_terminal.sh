#!/usr/bin/env bash
# Started without a terminal the program says so on standard error, writes
# nothing else and ends with a failure status, in whatever folder.
set -uo pipefail
binary="$(realpath "$1")"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
cd "$folder"

fail() { echo "FAIL: $*" >&2; exit 1; }

for how in "stdin" "stdout"; do
  case "$how" in
    stdin)  "$binary" </dev/null >"$folder/out" 2>"$folder/err"; status=$? ;;
    stdout) "$binary" >"$folder/out" 2>"$folder/err"; status=$? ;;
  esac
  [ "$status" -ne 0 ] || fail "$how: exit status 0"
  [ "$(cat "$folder/err")" = "carledger needs a terminal" ] || fail "$how: said $(od -c "$folder/err" | head -3)"
  [ ! -s "$folder/out" ] || fail "$how: wrote $(od -c "$folder/out" | head -3)"
done
[ -z "$(ls "$folder" | grep -v '^out$\|^err$')" ] || fail "made files: $(ls "$folder")"
echo "ok"
