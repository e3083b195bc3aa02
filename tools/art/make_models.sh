#!/usr/bin/env bash
# Writes every model of assets/models from the Blender scripts beside this file. Only needed
# when a script changes: the game, its build and its tests use the committed .glb files.
# Needs Blender (apt-get install --no-install-recommends blender python3-numpy).
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! command -v blender >/dev/null; then
  echo "make_models: blender is not installed" >&2
  exit 1
fi
for script in cars people items; do
  out=assets/models/$script
  if ! blender -b --factory-startup --python "tools/art/$script.py" -- "$out" >/tmp/make_models_$script.log 2>&1 ||
    grep -q "^Traceback\|^Error: Python" /tmp/make_models_$script.log; then
    cat /tmp/make_models_$script.log >&2
    echo "make_models: tools/art/$script.py failed" >&2
    exit 1
  fi
  echo "make_models: $out"
done
