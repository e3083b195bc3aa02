#!/usr/bin/env bash
# Builds the web site into build-web/site/ (incrementally): the libraries once
# (scripts/web_deps.sh), then the game with emscripten into build-web/game/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/web_deps.sh
export NODE_PATH=/usr/share/nodejs  # emscripten's own scripts need Debian's node modules
exec ./scripts/build.sh --dir build-web/game --wrap emcmake --target kerbside -- -DCMAKE_BUILD_TYPE=Release
