#!/usr/bin/env bash
# Builds the web site into build-web/site/ (incrementally): the libraries once
# (scripts/web_deps.sh), then the game with emscripten into build-web/game/.
# On a terminal the progress is one line; on failure the compiler's output is shown.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/web_deps.sh
export NODE_PATH=/usr/share/nodejs
dir=build-web/game
mkdir -p "$dir"
log="$dir/build.log"
if [[ ! -f "$dir/CMakeCache.txt" ]]; then
  if ! emcmake cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
  fi
fi
status=0
if [[ -t 2 ]]; then
  set +e
  cmake --build "$dir" --target kerbside -j "${KB_JOBS:-$(nproc)}" -- --no-print-directory -s 2>&1 |
    tee "$log" | while IFS= read -r line; do
      if [[ "$line" == \[* ]]; then printf '\r\033[Kbuilding the web site %.60s' "$line" >&2; fi
    done
  status=${PIPESTATUS[0]}
  set -e
  printf '\r\033[K' >&2
else
  cmake --build "$dir" --target kerbside -j "${KB_JOBS:-$(nproc)}" -- --no-print-directory -s >"$log" 2>&1 || status=$?
fi
if ((status != 0)); then
  grep -v '^\[' "$log" >&2 || true
  echo "web build failed; the whole output is in $log" >&2
  exit "$status"
fi
