#!/usr/bin/env bash
# Runs the real korven binary in a real X window (Xvfb + openbox), answers the
# screen-mode question with No, lets it run, takes a screenshot, closes the
# window as a window manager does, and checks the exit code and the files the
# shut-down writes.
set -u
korven="$1"
work="$2"
shots="${3:-$work}"
. "$(dirname "$0")/lib.sh"

prepare_folder
start_display
start_game
sleep 3
import -window root "$shots/window.png" || fail "no screenshot"
wmctrl -c "KORVEN"
expect_clean_exit
echo "PASS: window run, screenshot in $shots/window.png"
