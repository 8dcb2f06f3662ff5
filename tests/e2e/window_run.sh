#!/usr/bin/env bash
# Runs the real korven binary in a real X window (Xvfb + openbox), answers the
# screen-mode question with No, lets it run, takes a screenshot, closes the
# window as a window manager does, and checks the exit code and the files the
# shut-down writes.
set -u
korven="$1"
work="$2"
shots="${3:-$work}"

rm -rf "$work"
mkdir -p "$work" "$shots"
cp "$korven" "$work/korven"
build_dir="$(dirname "$korven")"
[ -d "$build_dir/data" ] && ln -s "$(cd "$build_dir/data" && pwd)" "$work/data"

pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }

# A display of our own.
display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || fail "no free display number"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY="$display"
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"

openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1

# Waits up to $2 seconds for a window whose title is exactly $1.
wait_window() {
  for _ in $(seq 1 $(( $2 * 10 ))); do
    wmctrl -l 2>/dev/null | awk '{ $1=$2=$3=""; sub(/^ +/, ""); print }' | grep -qx "$1" && return 0
    sleep 0.1
  done
  return 1
}

(cd /tmp && "$work/korven" >"$work/korven.log" 2>&1; echo $? >"$work/exit_code") &
game=$!
pids+=($game)

wait_window "SCREEN MODE" 20 || fail "the screen-mode question did not appear"
wmctrl -a "SCREEN MODE"
sleep 0.3
xdotool key Escape

wait_window "KORVEN" 20 || fail "the game window did not appear"
sleep 3
import -window root "$shots/window.png" || fail "no screenshot"

wmctrl -c "KORVEN"
for _ in $(seq 1 100); do [ -f "$work/exit_code" ] && break; sleep 0.1; done
[ -f "$work/exit_code" ] || fail "the game did not exit after its window was closed"
code=$(cat "$work/exit_code")
[ "$code" = "0" ] || fail "exit code $code"

for k in 0 1 2 3 4 5 6; do
  [ -f "$work/Option/confKey$k.dat" ] || fail "Option/confKey$k.dat not written"
done
for k in 0 1; do
  [ -f "$work/Option/confPad$k.dat" ] || fail "Option/confPad$k.dat not written"
done
echo "PASS: window run, screenshot in $shots/window.png"
