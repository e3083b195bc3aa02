#!/usr/bin/env bash
# Configures (once) and builds into a build directory.
#   scripts/build.sh              everything (game, tests, benchmarks) into build/
#   scripts/build.sh --game       the game executable only
#   scripts/build.sh --target T   only target T (may be repeated)
#   scripts/build.sh --dir D -- CMAKE_ARGS...   another configuration (sanitizers, fuzzing)
#   scripts/build.sh --wrap emcmake ...          configure through a wrapper (the web build)
# On a terminal the progress is one line; on failure the compiler's output is shown.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
target=()
cmake_args=()
wrap=()
while (($#)); do
  case "$1" in
    --game) target+=(--target kerbside) ;;
    --target) target+=(--target "$2"); shift ;;
    --dir) dir="$2"; shift ;;
    --wrap) wrap=("$2"); shift ;;
    --) shift; cmake_args=("$@"); break ;;
    *) echo "build.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
mkdir -p "$dir"
log="$dir/build.log"
if [[ ! -f "$dir/CMakeCache.txt" ]]; then
  if ! "${wrap[@]}" cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cmake_args[@]}" >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
  fi
fi
status=0
if [[ -t 2 ]]; then
  # One line of progress: the latest "[ NN%] ..." line, rewritten in place.
  set +e
  cmake --build "$dir" "${target[@]}" -j "${KB_JOBS:-$(nproc)}" -- --no-print-directory -s 2>&1 |
    tee "$log" | while IFS= read -r line; do
      if [[ "$line" == \[* ]]; then printf '\r\033[Kbuilding %.70s' "$line" >&2; fi
    done
  status=${PIPESTATUS[0]}
  set -e
  printf '\r\033[K' >&2
else
  cmake --build "$dir" "${target[@]}" -j "${KB_JOBS:-$(nproc)}" -- --no-print-directory -s >"$log" 2>&1 || status=$?
fi
if ((status != 0)); then
  grep -v '^\[' "$log" >&2 || true
  echo "build failed; the whole output is in $log" >&2
  exit "$status"
fi
