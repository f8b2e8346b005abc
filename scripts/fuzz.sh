#!/usr/bin/env bash
# Long runs of the random-key driver: scripts/fuzz.sh SEED KEYS [RUNS]
#
# Builds carledger-fuzz with AddressSanitizer and UndefinedBehaviorSanitizer
# (into build-fuzz/, or BUILD_DIR) when needed, then runs RUNS seeds from
# SEED on (default 1), KEYS keys each, one process a seed so that a crash
# ends only its own run; PARALLEL runs at a time (default 1); FLAGS are
# passed to the driver (--damage-keys, --disk-faults). Each run's
# output is kept in the build folder's fuzz-logs/seed-N.log. Prints each
# run's line and the totals: runs, keys, crashes, hangs, faults, files
# changed; exits non-zero when anything was found. Reproduce a run with
#   BUILD_DIR/tests/carledger-fuzz --seed N --keys KEYS FLAGS
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $# -lt 2 ]]; then
    echo "usage: scripts/fuzz.sh SEED KEYS [RUNS]" >&2
    exit 64
fi
seed=$1 keys=$2 runs=${3:-1}
build=${BUILD_DIR:-build-fuzz}
bash scripts/install-deps.sh test >/dev/null
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARLEDGER_SANITIZE=ON -DCARLEDGER_BENCH=OFF \
    -DCARLEDGER_TESTS=ON >/dev/null
cmake --build "$build" -j"${JOBS:-4}" --target carledger-fuzz >/dev/null
logs=$build/fuzz-logs
mkdir -p "$logs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:abort_on_error=1

one_run() {  # seed keys build logs
    local status=0
    # shellcheck disable=SC2086
    "$3/tests/carledger-fuzz" --seed "$1" --keys "$2" ${FLAGS:-} >"$4/seed-$1.log" 2>&1 || status=$?
    echo "status $status" >>"$4/seed-$1.log"
}
export -f one_run
export FLAGS
seq "$seed" $((seed + runs - 1)) | xargs -P "${PARALLEL:-1}" -I{} bash -c 'one_run {} "$0" "$1" "$2"' "$keys" "$build" "$logs"

total_keys=0 crashes=0 hangs=0 faults=0 changed=0
for ((s = seed; s < seed + runs; ++s)); do
    log=$logs/seed-$s.log
    grep -E "^seed $s: [0-9]+ keys" "$log" || true
    status=$(sed -n 's/^status //p' "$log")
    line=$(grep -E "^total: " "$log" || true)
    if [[ -n $line ]]; then
        total_keys=$((total_keys + $(sed -E 's/.* ([0-9]+) keys.*/\1/' <<<"$line")))
        faults=$((faults + $(sed -E 's/.* ([0-9]+) faults.*/\1/' <<<"$line")))
        changed=$((changed + $(sed -E 's/.* ([0-9]+) files changed.*/\1/' <<<"$line")))
    fi
    case $status in
    0 | 1 | 2) ;;
    3) hangs=$((hangs + 1)); echo "seed $s: hang (see $log)" ;;
    *) crashes=$((crashes + 1)); echo "seed $s: crashed with status $status (see $log)" ;;
    esac
    [[ $status == 1 ]] && echo "seed $s: fault found (see $log)"
done
echo "runs $runs, keys $total_keys, crashes $crashes, hangs $hangs, faults $faults, files changed $changed"
[[ $crashes -eq 0 && $hangs -eq 0 && $faults -eq 0 ]]
