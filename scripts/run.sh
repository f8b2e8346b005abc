#!/usr/bin/env bash
# Builds the program alone into build-run/ and starts it in the folder this
# was called from, where its record files are. Quiet: it says "building..."
# and shows the build's log only when the build fails. Installs what the
# program needs to build and run (scripts/install-deps.sh run) when missing.
# JOBS may set the build's parallel jobs.
set -euo pipefail
here=$(pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-run"
bash "$top/scripts/install-deps.sh" run
echo "building..."
log=$(mktemp)
if ! { cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DCARLEDGER_TESTS=OFF -DCARLEDGER_BENCH=OFF &&
       cmake --build "$build" -j"${JOBS:-$(nproc)}" --target carledger; } >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  echo "run.sh: the build failed" >&2
  exit 1
fi
rm -f "$log"
cd "$here"
exec "$build/carledger"
