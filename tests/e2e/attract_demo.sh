#!/usr/bin/env bash
# The real korven binary, left idle on its title menu in a real X window,
# starts the attract demo the build installed (option/mihon.rpy) and plays
# it: a screenshot of each of stages 1, 2 and 3 goes to the artifacts
# folder. The demo runs at the game's own pace, so this takes some five
# minutes. A SHOT press then ends the demo, and Escape the program.
set -u
korven="$1"
work="$2"
shots="${3:-$work}"
. "$(dirname "$0")/lib.sh"

demo="$(dirname "$korven")/option/mihon.rpy"
[ -f "$demo" ] || fail "the build installed no attract demo ($demo)"
prepare_folder
mkdir -p "$work/option"
cp "$demo" "$work/option/mihon.rpy"

start_display
start_game
reach_title_menu
sleep 0.5

# A stage begins with "START" on black for 150 frames: the top of the screen
# black, the word lit. (The tally's "STAGE CLEARED" lights the top.)
start_shown() {
  awk -v top="$(mean_of "$1" 640x200+0+0)" -v word="$(mean_of "$1" 110x30+265+228)" \
    'BEGIN { exit !(top < 0.01 && word > 0.05) }'
}
# Waits (at most $1 seconds) for the START of the next stage and its end.
wait_stage_start() {
  local deadline=$(( $(date +%s) + $1 )) seen=0
  while [ "$(date +%s)" -lt "$deadline" ]; do
    running || fail "the game exited during the demo"
    shot "$work/now.png" || fail "no screenshot"
    if start_shown "$work/now.png"; then
      seen=1
    elif [ "$seen" = 1 ]; then
      return 0
    fi
    sleep 0.3
  done
  return 1
}

# 400 idle frames start the demo; each stage of it then takes about two minutes.
for stage in 1 2 3; do
  limit=$([ "$stage" = 1 ] && echo 60 || echo 300)
  wait_stage_start "$limit" || fail "stage $stage of the demo did not begin"
  sleep 30  # well into the stage's waves
  running || fail "the game exited during stage $stage of the demo"
  shot "$shots/e2e_demo_stage$stage.png" || fail "no screenshot of stage $stage"
  not_blank "$shots/e2e_demo_stage$stage.png" 640x400+0+0 || fail "stage $stage shows no play field"
  awk -v m="$(mean_of "$shots/e2e_demo_stage$stage.png" 640x66+0+412)" 'BEGIN { exit !(m > 0.03) }' ||
    fail "no status display in stage $stage"
  echo "stage $stage of the demo: $shots/e2e_demo_stage$stage.png"
done

# A new SHOT press ends the demo: the opening demo, then the menu again.
tap z
sleep 1
reach_title_menu
quit_from_title_menu
echo "PASS: the idle title menu started the demo; screenshots of stages 1 to 3 in $shots"
