#!/usr/bin/env bash
# The suite under AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/), then the
# threaded tests under ThreadSanitizer (build-tsan/). The threaded tests are listed in
# scripts/tsan_tests.txt, one "TEST_PROGRAM GTEST_FILTER" a line; add yours there.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${KB_JOBS:-$(nproc)}"
# Leak checking is off by default (KB_LEAKS=1 turns it on): every test that opens an OpenGL
# context reports the graphics driver's own leaks, from a module already unloaded, so they
# cannot be told apart from ours. Long runs are watched for growth by bench_soak_levels.
export ASAN_OPTIONS="detect_leaks=${KB_LEAKS:-0}:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
echo "sanitize: the suite under ASan+UBSan"
./scripts/build.sh --dir build-asan -- -DKB_SANITIZE=address,undefined
(cd build-asan && ctest --output-on-failure -j "$jobs" "$@")

echo "sanitize: threaded tests under TSan"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
mapfile -t lines < <(grep -v '^\s*\(#\|$\)' scripts/tsan_tests.txt)
programs=()
for line in "${lines[@]}"; do programs+=("${line%% *}"); done
targets=()
for p in "${programs[@]}"; do targets+=(--target "$p"); done
./scripts/build.sh --dir build-tsan "${targets[@]}" -- -DKB_SANITIZE=thread
for line in "${lines[@]}"; do
  program="${line%% *}"
  filter="${line#* }"
  (cd build-tsan/tests && "./$program" --gtest_filter="$filter" --gtest_brief=1)
done
