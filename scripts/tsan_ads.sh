#!/usr/bin/env bash
# Builds the advertising tests (the test ad network, the wrapper, the placements and the
# rewarded flow) with ThreadSanitizer into build-tsan/ and runs them: the ad network raises its
# events on its own thread, and this is where a data race with the game would show.
# Only these two test programs and what they link are built, so it stays a small addition to
# ./test; ccache makes a rebuild cheap.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -f build-tsan/CMakeCache.txt ]]; then
  cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKERBSIDE_TSAN=ON >/dev/null
fi
cmake --build build-tsan -j "${KB_JOBS:-$(nproc)}" --target tests_ads tests_platform_adnetwork -- --no-print-directory -s
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
# The tests where events cross threads: the network's own thread (threaded mode) or a test thread
# delivering them; the manual-mode tests on one thread add nothing here.
echo "== the test ad network and the wrapper under ThreadSanitizer"
build-tsan/tests/tests_platform_adnetwork --gtest_brief=1
build-tsan/tests/tests_ads --gtest_brief=1 --gtest_filter='Threaded*:Wrapper.*'

