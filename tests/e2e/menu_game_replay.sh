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
play_limit="${KORVEN_E2E_PLAY_SECONDS:-90}"

. "$(dirname "$0")/lib.sh"

prepare_folder
start_display
start_game
reach_title_menu
sleep 0.5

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

# Back on the menu, after the opening demo: REPLAY, INSANE, the one file.
reach_title_menu
sleep 0.3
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
reach_title_menu
menu_is_back || fail "the title menu did not come back after the playback"

# Escape on the menu ends the program.
quit_from_title_menu
echo "PASS: screenshots in $shots"
