#!/usr/bin/env bash
# The Debian package of the build, made by scripts/package.sh (CPack, then
# lintian, which must find no error): its control fields, Depends naming the
# package of every shared library the executables load, its files with their
# modes, and the package unpacked into a throwaway root (dpkg -x), where the
# executables run and the manual pages render.
#
#   test_package.sh BUILD SOURCE EXECUTABLE-NAME...
set -uo pipefail
build=$1 source=$2; shift 2
here=$(mktemp -d)
trap 'rm -rf "$here"' EXIT
source "$(dirname "$0")/man_lint.sh"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

PACKAGE_DIR="$here/out" bash "$source/scripts/package.sh" "$build" >"$here/log" 2>&1 || {
  cat "$here/log" >&2; echo "FAIL: package.sh" >&2; exit 1; }
deb=$(tail -1 "$here/log")
[ "$(basename "$deb")" = "carledger_1.1-1_$(dpkg --print-architecture).deb" ] || fail "package named $deb"
[ "$(ls "$here/out")" = "$(basename "$deb")" ] || fail "package.sh left $(ls "$here/out")"

readme=$(awk '/^## / { s = ($0 == "## Install") } s && /^    sudo apt install / { print $4 }' "$source/README.md")
[ "$(dpkg --print-architecture)" != amd64 ] || [ "$readme" = "./build-deb/$(basename "$deb")" ] ||
    fail "README installs '$readme', the package is $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = carledger ] || fail "Package: $(field Package)"
[ "$(field Version)" = 1.1-1 ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[[ "$(field Maintainer)" =~ ^[A-Za-z].*\ \<[^@]+@[^@]+\.[a-z]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
[ "$(field Recommends)" = cups-client ] || fail "Recommends: $(field Recommends)"
[ -n "$(field Section)" ] && [ "$(field Priority)" = optional ] || fail "Section or Priority"
[ "$(field Description | head -1)" = "roster of model railroad equipment, in the terminal" ] ||
    fail "Description: $(field Description | head -1)"
[ "$(field Description | wc -l)" -gt 3 ] || fail "no long description"

# Every library an executable needs comes from a package that Depends names.
depends=$(field Depends)
for name in "$@"; do
  for lib in $(readelf -d "$build/$name" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(ldd "$build/$name" | awk -v lib="$lib" '$1 == lib { print $3 }')
    # With merged /usr a library's path may be the package's /usr/lib one.
    owner=$( { dpkg -S "$path" || dpkg -S "/usr${path#/usr}"; } 2>/dev/null | head -1 | cut -d: -f1)
    [ -n "$owner" ] || { fail "no package holds $lib ($path)"; continue; }
    [[ ", $depends," == *", $owner "* || ", $depends," == *", $owner,"* ]] ||
        fail "Depends ($depends) lacks $owner, for $lib of $name"
  done
done

# The files, their modes and owners.
want=$( { for name in "$@"; do
            echo "-rwxr-xr-x root/root ./usr/bin/$name"
            echo "-rw-r--r-- root/root ./usr/share/man/man1/$name.1.gz"
          done
          for doc in README.md changelog.Debian.gz copyright; do
            echo "-rw-r--r-- root/root ./usr/share/doc/carledger/$doc"
          done; } | LC_ALL=C sort -k3)
got=$(dpkg-deb -c "$deb" | grep -v '^d' | awk '{ print $1, $2, $6 }' | LC_ALL=C sort -k3)
[ "$got" = "$want" ] || fail "files of the package:"$'\n'"$got"
dirs=$(dpkg-deb -c "$deb" | awk '/^d/ && $1 != "drwxr-xr-x" { print $1, $6 }')
[ -z "$dirs" ] || fail "folders not 755: $dirs"

# Unpacked into a throwaway root, it runs from there.
dpkg -x "$deb" "$here/root"
for name in "$@"; do
  file "$here/root/usr/bin/$name" | grep -q ", stripped" || fail "$name is not stripped"
  [ "$("$here/root/usr/bin/$name" --version </dev/null | head -1 | sed 's/ (carledger)//')" = "$name 1.1" ] ||
      fail "unpacked $name --version"
  man_lint "$here/root/usr/share/man/man1/$name.1.gz" || fail "man page of $name"
  MANWIDTH=80 man -l "$here/root/usr/share/man/man1/$name.1.gz" 2>/dev/null | grep -q "^NAME" || fail "man -l $name"
done
if [[ " $* " == *" carledger-csv "* ]]; then
  (cd "$here" && "$here/root/usr/bin/carledger-csv" export </dev/null >/dev/null 2>"$here/err")
  status=$?
  [ "$status" -eq 1 ] && [ -s "$here/err" ] || fail "unpacked carledger-csv export without record files: status $status"
fi

[ "$failures" -eq 0 ] || exit 1
echo "ok"
