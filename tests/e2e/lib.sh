# Shared by the end-to-end scripts: a display of their own with a window
# manager, the game started in a fresh folder, and keys and screenshots as a
# player would use them. Sourced after korven, work and shots are set.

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

# A fresh folder with the binary and the build's data, as a player installs it.
prepare_folder() {
  rm -rf "$work"
  mkdir -p "$work" "$shots"
  cp "$korven" "$work/korven"
  local build_dir
  build_dir="$(dirname "$korven")"
  [ -d "$build_dir/data" ] && ln -s "$(cd "$build_dir/data" && pwd)" "$work/data"
  return 0
}

# Xvfb on a display number it finds free itself (-displayfd: no race with
# another server starting beside it), and openbox.
start_display() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  # A loaded machine can take a while to bring a server up.
  for _ in $(seq 1 300); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(tr -d ' \n' <"$work/display")"
  for _ in $(seq 1 300); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"
  openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)
  sleep 1
}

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

# Starts the game, answers the screen-mode question with No (a window) and
# waits for the game's window; sets wid.
start_game() {
  (cd /tmp && "$work/korven" >"$work/korven.log" 2>&1; echo $? >"$work/exit_code") &
  pids+=($!)
  wait_window "SCREEN MODE" 20 || fail "the screen-mode question did not appear"
  wmctrl -a "SCREEN MODE"
  sleep 0.3
  xdotool key Escape
  wait_window "KORVEN" 20 || fail "the game window did not appear"
  wid="$(window_id KORVEN)"
  wmctrl -a KORVEN
}

running() { [ ! -f "$work/exit_code" ]; }
shot() { import -window "$wid" "$1" 2>/dev/null; }
# Keys as a player presses them: held long enough for a frame to see them.
down() { xdotool keydown "$1"; }
up() { xdotool keyup "$1"; }
tap() { xdotool keydown "$1"; sleep 0.12; xdotool keyup "$1"; sleep 0.25; }
# The rectangle w x h + x + y of a picture, in a picture of its own.
crop() { convert "$1" -crop "$3" +repage "$2"; }
same() { compare -metric AE "$1" "$2" null: 2>/dev/null; }
# The mean brightness (0..1) of a rectangle, and of one channel of it.
mean_of() { convert "$1" -crop "$2" +repage -format "%[fx:${3:-mean}]" info: 2>/dev/null; }
not_blank() { awk -v m="$(mean_of "$1" "$2")" 'BEGIN { exit !(m > 0.02) }'; }

# The title menu's top, as the game draws it from the data: the two
# backgrounds and the title logo, the transparent colour letting through.
title_logo_reference() {
  convert "$work/data/tetlebg.bmp" \( "$work/data/tetlebg2.bmp" -transparent '#FF00FF' \) -composite \
    \( "$work/data/titlelogo.bmp" -crop 360x150+1+1 +repage -transparent '#FF00FF' \) \
    -geometry +140+5 -composite -crop 360x150+140+5 +repage "$work/title_logo_ref.png" ||
    fail "no title pictures in the data"
}
on_title_menu() {
  shot "$work/menu_now.png" && crop "$work/menu_now.png" "$work/menu_now_logo.png" 360x150+140+5 &&
    same "$work/menu_now_logo.png" "$work/title_logo_ref.png"
}
# Every pass of the game's outer loop begins with the opening demo (after
# the logos at start-up), which a SHOT press ends: taps the SHOT key ($1, z
# unless rebound) until the title menu shows, within $2 seconds. After a tap
# it looks for the menu for a while before tapping again: a busy machine may
# take a moment to load the menu, and a second tap on it would start a game.
reach_title_menu() {
  local key="${1:-z}" deadline=$(( $(date +%s) + ${2:-60} ))
  [ -f "$work/title_logo_ref.png" ] || title_logo_reference
  on_title_menu && return 0
  while [ "$(date +%s)" -lt "$deadline" ]; do
    running || fail "the game exited before its title menu"
    tap "$key"
    for _ in 1 2 3 4 5 6; do
      sleep 0.25
      on_title_menu && return 0
    done
  done
  fail "the title menu did not appear"
}

# Escape on the title menu ends the program: waits for the exit and checks it.
quit_from_title_menu() {
  wmctrl -a KORVEN
  down Escape; sleep 0.3; up Escape
  expect_clean_exit
}

# Closes the window as a window manager does, waits for the exit and checks
# the exit code and the binding files the shut-down writes.
expect_clean_exit() {
  for _ in $(seq 1 100); do [ -f "$work/exit_code" ] && break; sleep 0.1; done
  [ -f "$work/exit_code" ] || fail "the game did not exit"
  local code
  code=$(cat "$work/exit_code")
  [ "$code" = "0" ] || fail "exit code $code"
  for k in 0 1 2 3 4 5 6; do
    [ -f "$work/Option/confKey$k.dat" ] || fail "Option/confKey$k.dat not written"
  done
  for k in 0 1; do
    [ -f "$work/Option/confPad$k.dat" ] || fail "Option/confPad$k.dat not written"
  done
}
