#!/usr/bin/env bash
# Runs every fuzz target for a fixed number of runs on its seed corpus and
# fails on the first crash, leak, timeout or oversized allocation.
#
#   fuzz/run_fuzz.sh BUILD_DIR [RUNS] [TARGET...]
#
# BUILD_DIR is a build configured with clang++ and -DORVANTE_FUZZ=ON and built
# (target orv_fuzz).  RUNS defaults to 20000.  TARGET is bmp, wave, smf or pack
# (all four by default).  New inputs the fuzzer finds go to a scratch corpus
# beside the seeds, so the seeds stay as made; a failing input is kept as
# BUILD_DIR/fuzz_artifacts/<target>-crash-* (or leak-*, timeout-*, oom-*).
# FUZZ_MAX_LEN (default 65536) caps the size of the inputs the fuzzer makes.
set -u

build=${1:?usage: run_fuzz.sh BUILD_DIR [RUNS] [TARGET...]}
runs=${2:-20000}
shift $(( $# >= 2 ? 2 : 1 ))
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(bmp wave smf pack)

build=$(cd "$build" && pwd) || exit 2
corpus=$build/fuzz_corpus
artifacts=$build/fuzz_artifacts
mkdir -p "$artifacts"

# A leak is a failure; so is any single input running longer than 10 s or
# asking for more than 256 MB at once.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

status=0
for t in "${targets[@]}"; do
    exe=$build/fuzz_$t
    seeds=$corpus/$t
    if [ ! -x "$exe" ] || [ ! -d "$seeds" ]; then
        echo "run_fuzz: $exe or $seeds missing (build target orv_fuzz first)" >&2
        status=1
        continue
    fi
    work=$build/fuzz_work/$t
    mkdir -p "$work"
    start=$(date +%s)
    "$exe" -runs="$runs" -max_len="${FUZZ_MAX_LEN:-65536}" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256 \
        -print_final_stats=1 -artifact_prefix="$artifacts/$t-" "$work" "$seeds" \
        >"$build/fuzz_$t.log" 2>&1
    rc=$?
    secs=$(( $(date +%s) - start ))
    stats=$(grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$build/fuzz_$t.log" | tr '\n' ' ')
    if [ $rc -eq 0 ]; then
        echo "fuzz_$t: ok, $runs runs in ${secs}s ($stats)"
    else
        echo "fuzz_$t: FAILED (exit $rc) after ${secs}s; see $build/fuzz_$t.log" >&2
        grep -E 'ERROR:|SUMMARY:|runtime error' "$build/fuzz_$t.log" | head -5 >&2
        status=1
    fi
done
exit $status
