#!/usr/bin/env bash
# A short fuzz run of the scene-file loader, the session reader and the model loader under
# libFuzzer (clang), a fixed number of inputs each (KB_FUZZ_RUNS, default 20000), seeded from assets/ and from
# the corpus of inputs that once crashed (tests/fuzz/corpus/). A crash is kept in
# build-fuzz/crashes/; add it to the corpus once mended.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${KB_FUZZ_RUNS:-20000}"
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "fuzz: needs clang with libFuzzer (Debian: clang); not run" >&2
  exit 1
fi
./scripts/build.sh --dir build-fuzz --target fuzz_scene_file --target fuzz_session_file \
  --target fuzz_model_file -- \
  -DKB_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
mkdir -p build-fuzz/crashes
status=0
for kind in scene session model; do
  corpus="build-fuzz/corpus-$kind"
  mkdir -p "$corpus"
  if [[ $kind == scene ]]; then
    cp assets/scenes/CoreDemo.json assets/scenes/ViewDemo.json assets/scenes/Splash.json "$corpus/"
  elif [[ $kind == model ]]; then
    cp assets/models/cars/hatchback.glb "$corpus/"
  else
    cp assets/replays/*.jsonl "$corpus/"
  fi
  cp tests/fuzz/corpus/$kind/* "$corpus/" 2>/dev/null || true
  echo "fuzz: $kind reader, $runs inputs"
  if ! "build-fuzz/fuzz/fuzz_${kind}_file" -runs="$runs" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="build-fuzz/crashes/$kind-" "$corpus" \
      >"build-fuzz/fuzz-$kind.log" 2>&1; then
    tail -40 "build-fuzz/fuzz-$kind.log" >&2
    status=1
  else
    grep -aE "stat::number_of_executed_units|Done" "build-fuzz/fuzz-$kind.log" | tail -2
  fi
done
exit "$status"
