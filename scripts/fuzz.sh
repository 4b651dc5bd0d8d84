#!/usr/bin/env bash
# Runs every libFuzzer target of build/asan for SECONDS each (default 60) on a working copy of its seed
# corpus (tests/fuzz/corpus/NAME stays as committed), then prints executions and coverage per target.
# A crash fails the run with the target's report and the input under build/asan/fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
targets=(SaveFileFuzz DocumentFuzz SceneFileFuzz ScriptFuzz)
# As many targets at once as there are cores (FUZZ_JOBS to choose): each still fuzzes a core's worth
# of SECONDS.
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 1)}
mkdir -p build/asan/fuzz/corpus build/asan/fuzz/crashes build/asan/fuzz/logs

fuzz() {
    local t=$1 work=build/asan/fuzz/corpus/$1
    mkdir -p "$work"
    # Inputs past 64 KiB add nothing these readers do not see at 64 KiB; a slow input is a finding too.
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "build/asan/tests/fuzz/$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="build/asan/fuzz/crashes/$t-" "$work" "tests/fuzz/corpus/$t" \
        >"build/asan/fuzz/logs/$t.log" 2>&1
}

declare -A status=()
for ((i = 0; i < ${#targets[@]}; i += jobs)); do
    group=("${targets[@]:i:jobs}")
    declare -A pids=()
    for t in "${group[@]}"; do
        echo "== $t: ${seconds}s"
        fuzz "$t" &
        pids[$t]=$!
    done
    for t in "${group[@]}"; do
        status[$t]=0
        wait "${pids[$t]}" || status[$t]=$?
    done
    unset pids
done

failed=0
summary=()
for t in "${targets[@]}"; do
    log=build/asan/fuzz/logs/$t.log
    if [[ ${status[$t]} -ne 0 ]]; then
        tail -n 60 "$log"
        echo "fuzz: $t failed (exit ${status[$t]}); see $log and build/asan/fuzz/crashes/"
        failed=1
        continue
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    last=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
    corpus=$(sed -n 's/.* corp: \([0-9]*\/[0-9a-zA-Z]*\).*/\1/p' <<<"$last")
    summary+=("$(printf '%-14s %10s executions   coverage: %s edges, %s features   corpus: %s' \
        "$t" "$runs" "$cov" "$ft" "$corpus")")
done
[[ $failed -eq 0 ]] || exit 1
echo
echo "== fuzz summary (${seconds}s each)"
printf '%s\n' "${summary[@]}"
