#!/usr/bin/env bash
# Builds CARLEDGER and runs every test (unit, headless screen and end-to-end).
# BUILD_DIR, CMAKE_FLAGS and CTEST_FLAGS may be set by the caller (CI does).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_FLAGS:-} >/dev/null
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" ${CTEST_FLAGS:-}
