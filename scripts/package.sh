#!/usr/bin/env bash
# Makes the Debian package of CARLEDGER, carledger_VERSION-1_ARCH.deb, with
# CPack, and checks it with lintian.
#
#   bash scripts/package.sh         configures build-deb/ for a release
#                                   (Release, Debian's hardening flags from
#                                   dpkg-buildflags, no tests), builds the
#                                   executables and packs them
#   bash scripts/package.sh BUILD   packs the build folder BUILD as it is
#                                   built (the tests pack their own build)
#
# The package goes to PACKAGE_DIR (default: the build folder); the last line
# printed is its path. Fails when packing fails or lintian reports an error.
# Installs what packing needs (scripts/install-deps.sh package) when missing.
# JOBS may set the build's parallel jobs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh" package
log=$(mktemp)
trap 'rm -f "$log"' EXIT
quietly() {
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "package.sh: $* failed" >&2
    exit 1
  fi
}

if [ $# -ge 1 ]; then
  build=$(cd "$1" && pwd)
  [ -f "$build/CPackConfig.cmake" ] || { echo "package.sh: $1 is not a configured build folder" >&2; exit 2; }
else
  build="$top/build-deb"
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  echo "building..."
  # On the command line, not in the environment, so that a build-deb/ made
  # before takes them too.
  quietly cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DCARLEDGER_TESTS=OFF -DCARLEDGER_BENCH=OFF \
      -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
      -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
  quietly cmake --build "$build" -j"${JOBS:-$(nproc)}"
fi
out=${PACKAGE_DIR:-$build}
mkdir -p "$out"
out=$(cd "$out" && pwd)
echo "packing..."
quietly cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake"
rm -rf "$out/_CPack_Packages"
deb=$(ls -t "$out"/carledger_*.deb | head -1)
# lintian says it is run as root; its verdict is what counts.
lintian --fail-on error "$deb" 2> >(grep -v "running with root privileges" >&2)
echo "$deb"
