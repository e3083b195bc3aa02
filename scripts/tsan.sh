#!/usr/bin/env bash
# The threaded tests under ThreadSanitizer, in build-tsan/: the test ad network raises its events
# on its own thread, the settings store is written from more than one, and this is where a data
# race with the game would show. The tests are listed in scripts/tsan_tests.txt, one
# "TEST_PROGRAM GTEST_FILTER" a line; only those programs and what they link are built, so this
# stays a small addition to ./test.
set -euo pipefail
cd "$(dirname "$0")/.."
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
mapfile -t lines < <(grep -v '^\s*\(#\|$\)' scripts/tsan_tests.txt)
targets=()
for line in "${lines[@]}"; do targets+=(--target "${line%% *}"); done
echo "tsan: the threaded tests under ThreadSanitizer"
# Configured each time (a second when nothing changed), so a build-tsan/ made with other options
# is brought to these instead of building without the sanitizer.
mkdir -p build-tsan
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKB_SANITIZE=thread >build-tsan/configure.log 2>&1 ||
  { cat build-tsan/configure.log >&2; exit 1; }
./scripts/build.sh --dir build-tsan "${targets[@]}"
for line in "${lines[@]}"; do
  program="${line%% *}"
  filter="${line#* }"
  (cd build-tsan/tests && "./$program" --gtest_filter="$filter" --gtest_brief=1)
done
