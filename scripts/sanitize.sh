#!/usr/bin/env bash
# The suite under AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/). The threaded
# tests run under ThreadSanitizer in every ./test (scripts/tsan.sh).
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

