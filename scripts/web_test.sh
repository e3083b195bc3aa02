#!/usr/bin/env bash
# Runs the browser suite (tests/web/run.mjs: headless Chromium) against the built web site.
#   scripts/web_test.sh [SITE_DIR] [run.mjs options, e.g. --only offline]
# Installs the suite's node packages first when they are missing or older than the lock file.
# Skips (exit 0, with a message) only when no site has been built.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
site="$root/build-web/site"
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then site="$(cd "$1" 2>/dev/null && pwd || echo "$1")"; shift; fi

if [ ! -f "$site/kerbside.wasm" ] || [ ! -f "$site/index.html" ]; then
  echo "web tests SKIPPED: no web site in $site (build it with ./play --web --build-only)"
  exit 0
fi
for tool in node npm python3; do
  command -v "$tool" >/dev/null || { echo "web tests: $tool is not installed" >&2; exit 1; }
done
[ -x "${KB_CHROMIUM:-/usr/bin/chromium}" ] || { echo "web tests: no chromium at ${KB_CHROMIUM:-/usr/bin/chromium} (apt-get install chromium)" >&2; exit 1; }

web="$root/tests/web"
stamp="$web/node_modules/.package-lock.json"
if [ ! -f "$stamp" ] || [ "$web/package-lock.json" -nt "$stamp" ] || [ ! -d "$web/node_modules/puppeteer-core" ]; then
  echo "web tests: installing node packages (npm ci)"
  (cd "$web" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
exec node "$web/run.mjs" --site "$site" "$@"
