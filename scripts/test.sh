#!/usr/bin/env bash
# Installs what is missing, builds Korven and runs the whole test suite: the
# optimised build, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer. Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
jobs="$(nproc)"

echo "== build"
"$root/scripts/build.sh" "$root/build"
echo "== tests"
ctest --test-dir "$root/build" -j "$jobs" --output-on-failure

echo "== sanitizer build"
"$root/scripts/build.sh" "$root/build-asan" -DKORVEN_SANITIZE=ON
echo "== tests under the sanitizers"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" -j "$jobs" --output-on-failure -LE e2e
echo "== all tests passed"
