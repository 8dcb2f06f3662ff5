#!/usr/bin/env bash
# Installs what is missing, builds Korven and runs the whole test suite: the
# optimised build (each test in its own process, then the test binary once as
# one process), the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the replay cross-check, the frame cost of every
# stage (build/korven_bench), a few seconds of each fuzz target (scripts/fuzz.sh;
# ./scripts/fuzz.sh 600 fuzzes for longer), the bot's stage-1 search and the
# attract demo in a real window.
# Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
jobs="$(nproc)"

# Runs beside the rest, ended if the script stops early.
background=()
trap 'for p in "${background[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT

echo "== build"
"$root/scripts/build.sh" "$root/build"
# The attract demo in a real window plays at the game's own pace for some
# five minutes: it runs beside the rest of the suite and is waited for last.
demo_log="$root/build/attract-demo-end-to-end.log"
ctest --test-dir "$root/build" -L slow --output-on-failure >"$demo_log" 2>&1 &
demo_e2e=$!
background+=("$demo_e2e")
# The sanitizer build goes on beside the tests, at a lower priority: the
# real-window tests spend most of their time waiting on the game's pace, and
# the build takes the cores they leave.
asan_log="$root/build/sanitizer-build.log"
nice -n 10 "$root/scripts/build.sh" "$root/build-asan" -DKORVEN_SANITIZE=ON >"$asan_log" 2>&1 &
asan_build=$!
background+=("$asan_build")
echo "== tests"
ctest --test-dir "$root/build" -j "$jobs" --output-on-failure -LE slow

# Every fixture puts back what it changes: the tests also pass one after the
# other in one process. That run goes on beside the rest of the sanitizer build.
(cd "$root/build" && exec ./tests/korven_tests --gtest_brief=1 >one-process.txt 2>&1) &
one_process=$!
background+=("$one_process")
echo "== sanitizer build"
if ! wait "$asan_build"; then
  cat "$asan_log"
  echo "the sanitizer build failed"
  exit 1
fi
tail -n 1 "$asan_log"
echo "== the test binary as one process"
if ! wait "$one_process"; then
  cat "$root/build/one-process.txt"
  echo "the test binary fails as one process"
  exit 1
fi
background=("$demo_e2e")  # waited for: its id may be anyone's now
tail -n 2 "$root/build/one-process.txt"
echo "== tests under the sanitizers"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" -j "$jobs" --output-on-failure -LE e2e
echo "== the same replays in both builds"
# A game recorded with fixed random input is played back by the optimised
# build (without rasterising) and by the sanitizer build (drawing it): the
# checker's outputs must be identical, and match the recording's own.
check="$root/build/replay-check"
rm -rf "$check" && mkdir -p "$check"
check_replay() {  # name, then the arguments of both the recording and the playbacks
  local name="$1"
  shift
  "$root/build/korven-replay" --no-draw "$@" --record --seed 2024 --weapons 123 \
    "$check/$name.rpy" >"$check/$name-recorded.txt"
  "$root/build/korven-replay" --no-draw "$@" --expect "$check/$name-recorded.txt" \
    "$check/$name.rpy" >"$check/$name-optimised.txt"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$root/build-asan/korven-replay" "$@" --expect "$check/$name-optimised.txt" \
    "$check/$name.rpy" >"$check/$name-sanitized.txt"
  cmp "$check/$name-optimised.txt" "$check/$name-sanitized.txt"
  echo "-- $name"
  cat "$check/$name-optimised.txt"
}
check_replay natural                       # the stages end as the game ends them
check_replay stages --stage-frames 2000    # every stage, cut short

echo "== the bot"
# The bot searches a stage-1 clear from the game's start within a bounded
# time; the replay it writes must play back as it found it in both builds.
bot="$root/build/bot-check"
rm -rf "$bot" && mkdir -p "$bot"
timeout 900 "$root/build/korven-bot" --quiet --difficulty easy --stages 1 --time-limit 300 \
  "$bot/stage1.rpy" >"$bot/found.txt"
"$root/build/korven-replay" --no-draw --difficulty easy --stages 1 --expect "$bot/found.txt" \
  "$bot/stage1.rpy" >/dev/null
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$root/build-asan/korven-replay" --difficulty easy --stages 1 --expect "$bot/found.txt" \
  "$bot/stage1.rpy" >/dev/null
cat "$bot/found.txt"
echo "== frame cost"
# Every stage played drawn (every 10th frame rasterised) and undrawn; the
# benchmark fails when the two plays differ.
"$root/build/korven_bench" --draw-every=10 --repetitions=1 --cpu-time
echo "== fuzz targets"
"$root/scripts/fuzz.sh" 4
echo "== the attract demo in a real window"
if ! wait "$demo_e2e"; then
  cat "$demo_log"
  exit 1
fi
background=()
tail -n 4 "$demo_log"
echo "== all tests passed"
