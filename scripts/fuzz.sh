#!/usr/bin/env bash
# Builds every libFuzzer target with clang (build-fuzz/) and runs each for SECONDS (default 60) on its seeds
# in fuzz/corpus/<target>/ (copied to a scratch corpus, so the seeds stay as committed). Fails on the first
# crash, sanitizer report or time-out; the reproducer is left in build-fuzz/fuzz/artifacts/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
dir="${ZELTRIX_FUZZ_DIR:-build-fuzz}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DZELTRIX_FUZZ=ON -DZELTRIX_BUILD_TESTS=OFF -DZELTRIX_BUILD_BENCH=OFF
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    # Every target the fuzz/ folders declare.
    mapfile -t targets < <(sed -n 's/^zeltrix_add_fuzzer(\([A-Za-z0-9_]*\).*/\1/p' fuzz/*/CMakeLists.txt)
fi
cmake --build "$dir" -j"${ZELTRIX_JOBS:-2}" --target "${targets[@]}"
mkdir -p "$dir/fuzz/artifacts"
export QT_LOGGING_RULES="*=false"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
for t in "${targets[@]}"; do
    work="$dir/fuzz/work/$t"
    mkdir -p "$work"
    [ -d "fuzz/corpus/$t" ] && cp -n fuzz/corpus/"$t"/* "$work"/ 2>/dev/null || true
    log="$dir/fuzz/work/$t.log"
    echo "== $t: ${seconds}s"
    if "$dir/fuzz/bin/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$dir/fuzz/artifacts/$t-" "$work" >"$log" 2>&1; then
        grep -E "^(Done|stat::number_of_executed_units|stat::peak_rss_mb)" "$log" || true
    else
        tail -40 "$log"
        echo "$t FAILED (log: $log)"
        exit 1
    fi
done
echo "all fuzz targets clean for ${seconds}s each"
