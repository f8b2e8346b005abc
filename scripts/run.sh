#!/usr/bin/env bash
# Builds CARLEDGER and starts it in the folder it was called from.
set -euo pipefail
here=$(pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARLEDGER_TESTS=OFF -DCARLEDGER_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target carledger
cd "$here"
exec "$top/build/carledger"
