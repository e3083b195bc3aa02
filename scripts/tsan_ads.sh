#!/usr/bin/env bash
# Builds the advertising tests (the test ad network, the wrapper, the placements and the
# rewarded flow) with ThreadSanitizer into build-tsan/ and runs them: the ad network raises its
# events on its own thread, and this is where a data race with the game would show.
# Only these two test programs and what they link are built (about half of the main build's
# sources, at -O1 with line tables), in the configuration ./test --sanitize uses as well.
set -euo pipefail
cd "$(dirname "$0")/.."
# Configure each time (a second when nothing changed), so a build-tsan/ made by an older script
# is brought to these options instead of building without the sanitizer.
mkdir -p build-tsan
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKB_SANITIZE=thread >build-tsan/configure.log 2>&1 ||
  { cat build-tsan/configure.log >&2; exit 1; }
./scripts/build.sh --dir build-tsan --target tests_ads --target tests_platform_adnetwork
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
# The tests where events cross threads: the network's own thread (threaded mode) or a test thread
# delivering them; the manual-mode tests on one thread add nothing here.
echo "== the test ad network and the wrapper under ThreadSanitizer"
build-tsan/tests/tests_platform_adnetwork --gtest_brief=1
build-tsan/tests/tests_ads --gtest_brief=1 --gtest_filter='Threaded*:Wrapper.*'
