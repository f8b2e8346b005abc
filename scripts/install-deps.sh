#!/usr/bin/env bash
# Installs the Debian packages that CARLEDGER needs, when they are missing.
#
#   bash scripts/install-deps.sh run    build and run the program: compiler,
#                                       CMake, ncursesw, SQLite and lp (cups-client)
#   bash scripts/install-deps.sh package
#                                       all of that, and what packing and
#                                       checking the .deb use (file, lintian)
#   bash scripts/install-deps.sh test   all of that, and what the tests and
#                                       benchmarks use (the default), with
#                                       chromium for the roster page's tests
#                                       and clang-format for the layout check
#
# It says which packages it installs; apt's own output is shown only when
# the install fails. Needs root or sudo.
set -euo pipefail
what=${1:-test}
run=(build-essential cmake pkg-config libsqlite3-dev libsqlite3-0 libncurses-dev libncursesw6 cups-client libcsv-dev)
package=(file lintian)
tests=(mandoc man-db libgtest-dev libgmock-dev libbenchmark-dev tmux sqlite3 less cups-filters poppler-utils git
       chromium chromium-driver python3-selenium clang-format)
case "$what" in
  run) packages=("${run[@]}") ;;
  package) packages=("${run[@]}" "${package[@]}") ;;
  test) packages=("${run[@]}" "${package[@]}" "${tests[@]}") ;;
  *) echo "usage: $0 [run|package|test]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing ${missing[*]}..."
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { $sudo apt-get update -qq &&
       DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "install-deps: installing ${missing[*]} failed" >&2
  exit 1
fi
