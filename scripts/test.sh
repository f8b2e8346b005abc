#!/usr/bin/env bash
# Configures with the tests on, builds everything and runs every test (unit,
# headless screen, print-system and end-to-end tests); fails when a test
# fails or when no test ran. Installs what building and testing need
# (scripts/install-deps.sh test) when missing.
#
# BUILD_DIR (default build), CMAKE_FLAGS and CTEST_FLAGS may be set by the
# caller (CI does; CTEST_FLAGS="-R NAME" runs only the tests that match);
# JOBS sets the parallel jobs of the build and the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
build=${BUILD_DIR:-build}
jobs=${JOBS:-$(nproc)}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_FLAGS:-} -DCARLEDGER_TESTS=ON >/dev/null
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$jobs" ${CTEST_FLAGS:-}
