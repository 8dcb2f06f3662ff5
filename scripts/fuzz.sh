#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang in build-fuzz/ and runs
# each for SECONDS (default 4) from seed corpora written from the build's data
# folder and the hostile files of the tests. Exits non-zero on any finding; the
# input that found it is kept in build-fuzz/findings/. scripts/test.sh runs it
# briefly; a longer run, for example ten minutes a target:
#   ./scripts/fuzz.sh 600
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-4}"
build="$root/build-fuzz"
data="$root/build/data"
[ -d "$data" ] || "$root/scripts/build.sh" "$root/build"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKORVEN_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target korven_fuzz
"$build/tests/fuzz/korven-fuzz-seeds" "$data" "$build/seeds"
mkdir -p "$build/findings"
for target in replay records script picture sound; do
  mkdir -p "$build/corpus/$target"
  log="$build/fuzz_$target.log"
  # Corpus folders as absolute paths: the targets change their working folder.
  if ! "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=30 \
      -artifact_prefix="$build/findings/$target-" "$build/corpus/$target" "$build/seeds/$target" \
      >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz_$target found a fault (its input is in $build/findings/)"
    exit 1
  fi
  echo "-- fuzz_$target: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1)"
done
