#!/usr/bin/env bash
# The real korven binary plays stage 1 from start to finish in a real X
# window: a recorded EASY game that clears stage 1 is put in the replay
# folder, chosen from the title menu's replay list as a player would, and
# watched through its waves, the mid-boss, the WARNING banner, the boss and
# the tally into stage 2. Screenshots of each go to the artifacts folder.
# The recording comes from korven-replay: the first seed from 79 on whose
# random input clears stage 1, so the test keeps working as the game changes.
set -u
korven="$1"
checker="$2"
work="$3"
shots="${4:-$work}"
. "$(dirname "$0")/lib.sh"

prepare_folder
mkdir -p "$work/replay/easy"
replay="$work/replay/easy/easy_stage1.rpy"
data="$(dirname "$korven")/data"

# A recording that clears stage 1, and the frames of its landmarks as it
# plays back (the playback's tally runs shorter than the recording's).
found=""
for seed in $(seq 79 400); do
  out=$("$checker" --record --seed "$seed" --difficulty easy --weapons 111 --no-draw \
        --max-frames 9000 --data "$data" "$replay" 2>/dev/null)
  if echo "$out" | grep -q "^stage 2 "; then found=$seed; break; fi
done
[ -n "$found" ] || fail "no seed from 79 to 400 clears stage 1 on EASY"
"$checker" --difficulty easy --no-draw --max-frames 9000 --events --data "$data" "$replay" \
  >"$work/playback.txt" 2>"$work/events.txt" || fail "the recording does not play back"
event() { awk -v w="$1" '$1 == "event" && $2 == w && $4 == 1 { print $6; exit }' "$work/events.txt"; }
midboss=$(event midboss); warning=$(event warning); boss=$(event boss); tally=$(event tally)
stage2=$(awk '$1 == "event" && $2 == "stage" && $4 == 2 { print $6; exit }' "$work/events.txt")
for v in "$midboss" "$warning" "$boss" "$tally" "$stage2"; do
  [ -n "$v" ] || fail "the playback of seed $found misses a landmark: $(tr '\n' ' ' <"$work/events.txt")"
done
echo "seed $found: mid-boss $midboss, WARNING $warning, boss $boss, tally $tally, stage 2 $stage2"

start_display
start_game
reach_title_menu
sleep 0.5

# REPLAY, EASY (one up from the NORMAL the menu starts on), the one file.
tap Down; tap Down; tap z; tap Up; tap z
sleep 0.4
shot "$work/list.png"
not_blank "$work/list.png" 480x20+40+3 || fail "the replay list shows no file"
tap z
t0=$(date +%s.%N)

# Seconds from the start of the playback to a frame of play (17 ms a frame,
# and a moment for the stage to load).
at() { awk -v t0="$t0" -v f="$1" 'BEGIN { printf "%.2f", t0 + 0.5 + f * 0.017 }'; }
sleep_until() {
  local now
  now=$(date +%s.%N)
  awk -v a="$now" -v b="$1" 'BEGIN { exit !(b > a) }' && sleep "$(awk -v a="$now" -v b="$1" 'BEGIN { print b - a }')"
  return 0
}
# A screenshot at a frame, kept as an artifact.
picture_at() {
  sleep_until "$(at "$1")"
  running || fail "the game exited while playing stage 1"
  shot "$shots/$2" || fail "no screenshot $2"
}
# From a frame on, screenshots until the test passes (the frames may run
# slower than 17 ms on a busy machine, never faster); the last one is kept.
picture_when() {
  sleep_until "$(at "$1")"
  local deadline=$(( $(date +%s) + 40 ))
  while [ "$(date +%s)" -lt "$deadline" ]; do
    running || fail "the game exited while playing stage 1"
    shot "$work/now.png" && "$3" "$work/now.png" && { cp "$work/now.png" "$shots/$2"; return 0; }
    sleep 0.3
  done
  cp "$work/now.png" "$shots/$2" 2>/dev/null
  return 1
}
# The WARNING banner: a red plate at (107, 180), 426 x 90.
banner_shown() {
  awk -v r="$(mean_of "$1" 426x90+107+180 mean.r)" -v g="$(mean_of "$1" 426x90+107+180 mean.g)" \
    'BEGIN { exit !(r > 0.45 && r > g + 0.2) }'
}
# The tally draws nothing over the status band at the bottom.
tally_shown() { awk -v m="$(mean_of "$1" 640x66+0+412)" 'BEGIN { exit !(m < 0.03) }'; }
status_band_drawn() { ! tally_shown "$1"; }

picture_at 1500 e2e_stage1_wave.png
status_band_drawn "$shots/e2e_stage1_wave.png" || fail "no status display during play"
picture_at $(( midboss + 200 )) e2e_stage1_midboss.png
picture_when $(( warning + 30 )) e2e_stage1_warning.png banner_shown || fail "no WARNING banner"
picture_at $(( boss + 400 )) e2e_stage1_boss.png
picture_when $(( tally + 30 )) e2e_stage1_tally.png tally_shown || fail "no stage-end tally"

# Into stage 2, then SHOT ends the playback, again the opening demo, and
# Escape on the menu the program.
sleep_until "$(at $(( stage2 + 60 )))"
running || fail "the game exited after stage 1"
tap z
sleep 1
reach_title_menu
quit_from_title_menu
echo "PASS: stage 1 played in the real window; screenshots in $shots"
