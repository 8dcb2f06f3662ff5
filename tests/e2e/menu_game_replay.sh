#!/usr/bin/env bash
# Plays the real korven binary in a real X window (Xvfb + openbox) as a player
# would, with the keyboard only: the title menu, a normal game on INSANE
# (the quickest to lose) started from it, the robot firing for a while and
# then sitting until the enemies end the game, the replay saved on the
# result screen, then chosen from the replay list and watched to its own
# result screen, which must show the same score.
# Screenshots of the menu, the result screen, the replay list and the
# playback's result go to the artifacts folder.
set -u
korven="$1"
work="$2"
shots="${3:-$work}"
play_limit="${KORVEN_E2E_PLAY_SECONDS:-50}"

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

fail() {
  echo "FAIL: $*"
  [ -f "$work/korven.log" ] && sed 's/^/korven: /' "$work/korven.log" | tail -20
  exit 1
}

display=""
for n in $(seq 141 190); do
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

# The id of the window whose title is exactly $1, or nothing.
window_id() {
  wmctrl -l 2>/dev/null | awk -v t="$1" '{ id = $1; $1 = $2 = $3 = ""; sub(/^ +/, ""); if ($0 == t) print id }' | head -1
}
wait_window() {
  for _ in $(seq 1 $(( $2 * 10 ))); do
    [ -n "$(window_id "$1")" ] && return 0
    sleep 0.1
  done
  return 1
}

(cd /tmp && "$work/korven" >"$work/korven.log" 2>&1; echo $? >"$work/exit_code") &
pids+=($!)

wait_window "SCREEN MODE" 20 || fail "the screen-mode question did not appear"
wmctrl -a "SCREEN MODE"
sleep 0.3
xdotool key Escape  # No: a window
wait_window "KORVEN" 20 || fail "the game window did not appear"
wid="$(window_id KORVEN)"
wmctrl -a KORVEN
sleep 1.5

running() { [ ! -f "$work/exit_code" ]; }
shot() { import -window "$wid" "$1" 2>/dev/null; }
# Keys as a player presses them: held long enough for a frame to see them.
down() { xdotool keydown "$1"; }
up() { xdotool keyup "$1"; }
tap() { xdotool keydown "$1"; sleep 0.12; xdotool keyup "$1"; sleep 0.25; }
# The rectangle w x h + x + y of a picture, in a picture of its own.
crop() { convert "$1" -crop "$3" +repage "$2"; }
same() { compare -metric AE "$1" "$2" null: 2>/dev/null; }
not_blank() {
  local mean
  mean=$(convert "$1" -crop "$2" +repage -format '%[fx:mean]' info: 2>/dev/null)
  awk -v m="${mean:-0}" 'BEGIN { exit !(m > 0.02) }'
}
logo=360x150+140+5      # the title logo, main screen only
texts=360x100+150+78    # GAME OVER or THE END, HI SCORE, SCORE

# The title menu.
shot "$work/menu.png" || fail "no screenshot of the menu"
cp "$work/menu.png" "$shots/e2e_title_menu.png"
not_blank "$work/menu.png" "$logo" || fail "the title menu is not shown"
crop "$work/menu.png" "$work/menu_logo.png" "$logo"
menu_is_back() {
  shot "$work/now.png" && crop "$work/now.png" "$work/now_logo.png" "$logo" &&
    same "$work/now_logo.png" "$work/menu_logo.png"
}

# START, INSANE, the weapons as they stand: the game begins.
tap z; tap Down; tap Down; tap z; tap z
sleep 1
running || fail "the game ended when a game was started"
menu_is_back && fail "the game did not start from the menu"

# The save prompt as the game draws it: its picture from the data, the
# transparent colour showing the black behind, left of the cursor's column.
convert "$work/data/titlelogo.bmp" -crop 402x89+0+179 +repage -fill black -opaque '#FF00FF' \
  -crop 357x89+45+0 +repage "$work/prompt_ref.png" || fail "no prompt picture in the data"
prompt_shown() {
  crop "$1" "$work/prompt_now.png" 357x89+160+275 && same "$work/prompt_now.png" "$work/prompt_ref.png"
}

# Play: sit where the robot starts and fire for a while, then just sit and
# let the enemies win, until the result screen asks whether to save.
started=$(date +%s)
asked=""
down z
while [ $(( $(date +%s) - started )) -lt "$play_limit" ] && running; do
  [ $(( $(date +%s) - started )) -ge 8 ] && up z
  sleep 0.4
  shot "$work/candidate.png" && prompt_shown "$work/candidate.png" && { asked=1; break; }
done
up z
running || fail "the game exited during play"
played=$(( $(date +%s) - started ))
[ -n "$asked" ] || fail "no game over (no save prompt) within ${play_limit} s of play"
sleep 0.3
# The prompt opens on "do not save": UP, then SHOT saves.
tap Up
shot "$work/candidate.png"
tap z
saved=""
for _ in $(seq 1 30); do
  saved=$(ls "$work"/replay/insane/*.rpy 2>/dev/null | head -1)
  [ -n "$saved" ] && break
  sleep 0.1
done
[ -n "$saved" ] || fail "the result screen saved no replay"
cp "$work/candidate.png" "$shots/e2e_result_screen.png"
not_blank "$work/candidate.png" "$texts" || fail "the result screen shows no result"
crop "$work/candidate.png" "$work/result_texts.png" "$texts"
name=$(basename "$saved")
[ "$(stat -c %s "$saved")" = "216000" ] || fail "the saved replay $name is not 216000 bytes"
score=$(cat "$work/option/score3.dat" 2>/dev/null || echo 0)
[ "$name" = "$(printf 'insane_000_%09d.rpy' "$score")" ] || fail "replay $name does not carry the score $score"
echo "game over after about ${played} s with score $score; saved $name"
[ "$score" -gt 0 ] || echo "NOTE: the game scored nothing, so the playback's result is compared on a zero score only."

# Back on the menu: REPLAY, INSANE, the one file.
sleep 0.8
menu_is_back || fail "the title menu did not come back after the result screen"
tap Down; tap Down; tap z; tap Down; tap Down; tap z
sleep 0.4
shot "$work/list.png"
cp "$work/list.png" "$shots/e2e_replay_list.png"
not_blank "$work/list.png" 480x20+40+3 || fail "the replay list shows no file"
tap z

# Hands off: the playback must end by itself in the same result.
seen=""
deadline=$(( $(date +%s) + played + 30 ))
while [ "$(date +%s)" -lt "$deadline" ] && running; do
  sleep 0.5
  shot "$work/watch.png" || continue
  crop "$work/watch.png" "$work/watch_texts.png" "$texts"
  if same "$work/watch_texts.png" "$work/result_texts.png"; then seen=1; break; fi
done
[ -n "$seen" ] || fail "the playback did not reach the recorded game's result (score $score)"
cp "$work/watch.png" "$shots/e2e_replay_result.png"
echo "the playback ended in the same result"
for _ in $(seq 1 30); do menu_is_back && break; sleep 0.5; done
menu_is_back || fail "the title menu did not come back after the playback"

# Escape on the menu ends the program.
wmctrl -a KORVEN
down Escape; sleep 0.3; up Escape
for _ in $(seq 1 100); do [ -f "$work/exit_code" ] && break; sleep 0.1; done
[ -f "$work/exit_code" ] || fail "Escape did not end the game"
code=$(cat "$work/exit_code")
[ "$code" = "0" ] || fail "exit code $code"
for k in 0 1 2 3 4 5 6; do
  [ -f "$work/Option/confKey$k.dat" ] || fail "Option/confKey$k.dat not written"
done
echo "PASS: screenshots in $shots"
