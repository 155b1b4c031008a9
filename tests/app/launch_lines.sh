#!/usr/bin/env bash
# launch_lines.sh BINARY SOURCE_DIR RUN_DIR: launches the game windowed (offscreen) to the boot
# scene and straight into a level with --start, and headless into a level, and checks the console
# lines that time start-up: the first frame presented once in a window, never headless, and the
# level playable once for --start, never on the way to the menu.
set -u
binary=$1 source=$2 run=$3
rm -rf "$run" && mkdir -p "$run"
failed=0

# launch NAME ARGS...: runs the game two seconds into its own data folder, console in NAME.txt
launch() {
  local name=$1
  shift
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$binary" --offline --assets "$source/assets" \
    --data-dir "$run/$name" --seconds 2 "$@" >"$run/$name.txt" 2>"$run/$name.errors.txt"
  local status=$?
  if [ "$status" -ne 0 ]; then
    echo "$name: exit status $status"; cat "$run/$name.errors.txt"; failed=1
  fi
}

# expect NAME WHAT COUNT: NAME's console has COUNT lines "WHAT after N ms"
expect() {
  local count
  count=$(grep -cE "^$2 after [0-9]+ ms$" "$run/$1.txt")
  if [ "$count" -ne "$3" ]; then
    echo "$1: $count lines \"$2 after N ms\", expected $3"; grep -E "after" "$run/$1.txt"; failed=1
  fi
}

launch boot
expect boot "First frame presented" 1
expect boot "Level playable" 0
launch start --start 2,3,1
expect start "First frame presented" 1
expect start "Level playable" 1
launch headless --headless --start 3,1,1
expect headless "First frame presented" 0
expect headless "Level playable" 1

[ "$failed" -eq 0 ] && echo "passed: launch lines"
exit "$failed"
