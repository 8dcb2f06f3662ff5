#!/usr/bin/env bash
# The real korven binary in a real X window (Xvfb + openbox), set up as a
# player would: the logos, the opening demo skipped with SHOT, CONFIG, KEY
# CONFIG, SHOT moved from Z to J, back to the main screen, and Escape. Then
# the game is started again: the new key skips the demo and starts a game,
# and in the game J fires and Z does not.
# Screenshots of a logo, the demo, the sub-menu, the key configuration and
# the robot firing go to the artifacts folder.
set -u
korven="$1"
work="$2"
shots="${3:-$work}"
. "$(dirname "$0")/lib.sh"

prepare_folder
start_display
start_game

# The logos (319 frames, about 5.4 s) cannot be skipped; the demo follows.
# They fade in: look until they show (a busy machine starts the game late).
logo_shown=""
for _ in $(seq 1 15); do
  sleep 0.3
  shot "$shots/e2e_logo.png" || fail "no screenshot of the logos"
  if not_blank "$shots/e2e_logo.png" 300x300+170+80; then logo_shown=1; break; fi
done
[ -n "$logo_shown" ] || fail "the logos show nothing"
# The logos fade out to black and the demo fades in: on a loaded machine the
# game runs behind the clock, so look for the demo for a while.
sleep 5
title_logo_reference
demo_shown=""
for _ in $(seq 1 30); do
  shot "$shots/e2e_opening_demo.png" || fail "no screenshot of the opening demo"
  on_title_menu && fail "the title menu came before the opening demo"
  if not_blank "$shots/e2e_opening_demo.png" 640x480+0+0; then demo_shown=1; break; fi
  sleep 0.3
done
[ -n "$demo_shown" ] || fail "the opening demo shows nothing"
reach_title_menu z

# CONFIG (the fifth row), KEY CONFIG, down to SHOT, J.
tap Down; tap Down; tap Down; tap Down; tap z
shot "$shots/e2e_config_menu.png"
not_blank "$shots/e2e_config_menu.png" 240x24+81+64 || fail "the config sub-menu shows no heading"
on_title_menu && fail "CONFIG did not open the sub-menu"
tap z
tap Down; tap Down; tap Down; tap Down
shot "$work/keys_before.png"
tap j
shot "$shots/e2e_key_config.png"
crop "$work/keys_before.png" "$work/shot_row_before.png" 120x24+249+248
crop "$shots/e2e_key_config.png" "$work/shot_row_after.png" 120x24+249+248
same "$work/shot_row_before.png" "$work/shot_row_after.png" && fail "the SHOT row still names its old key"
# RETURN (row 9) with the new key, the sub-menu's RETURN, Escape.
tap Down; tap Down; tap Down; tap Down; tap j
tap Up; tap j
sleep 0.3
on_title_menu || fail "RETURN did not lead back to the main screen"
quit_from_title_menu
[ "$(tr -d '\r\n' <"$work/Option/confKey4.dat")" = "36" ] || fail "SHOT was not saved as J (36)"
echo "SHOT rebound to J and saved"

# Started again: J skips the demo, starts a normal game on NORMAL.
rm -f "$work/exit_code"
start_game
reach_title_menu j
tap j; tap j; tap j
sleep 1
on_title_menu && fail "J did not start a game"

# The robot's shots fly right along its row: count their bright cyan and
# white pixels ahead of it while each key is held (the most of four looks).
shots_ahead() {
  convert "$1" -crop 420x80+200+185 +repage -fx '(b > 0.93 && g > 0.85) ? 1 : 0' \
    -format '%[fx:round(mean * w * h)]' info: 2>/dev/null || echo 0
}
most_while_held() {
  local best=0 n
  down "$1"
  for i in 1 2 3 4; do
    sleep 0.35
    shot "$work/firing.png" || continue
    n=$(shots_ahead "$work/firing.png")
    [ "$n" -gt "$best" ] && { best=$n; cp "$work/firing.png" "$work/best_$1.png"; }
  done
  up "$1"
  echo "$best"
}
sleep 3  # the robot flies in before the player has control
running || fail "the game exited"
old=$(most_while_held z)
sleep 0.8
new=$(most_while_held j)
echo "bright pixels ahead of the robot: $old with Z held, $new with J held"
[ -f "$work/best_j.png" ] && cp "$work/best_j.png" "$shots/e2e_new_key_fires.png"
[ "$new" -gt $(( old + 150 )) ] || fail "J does not fire (or Z still does): $old with Z, $new with J"

# RESET abandons the game; after the demo, Escape ends the program.
tap r
sleep 0.5
reach_title_menu j
quit_from_title_menu
echo "PASS: the rebound SHOT key fires after a restart; screenshots in $shots"
