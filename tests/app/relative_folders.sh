#!/usr/bin/env bash
# relative_folders.sh BINARY SOURCE_DIR RUN_DIR: starts the windowed game (offscreen) from the
# source folder with relative --assets and --data-dir, and checks that every picture was read and
# that the preferences landed in the data folder named, relative to where the game was started.
set -u
binary=$1 source=$2 run=$3
rm -rf "$run" && mkdir -p "$run"
printf 'wait 1\nscreenshot %s\nquit\n' "$run/first_frame.png" >"$run/steps.script"
data=$(realpath --relative-to="$source" "$run")/data
cd "$source" || exit 1
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$binary" --offline --assets assets --data-dir "$data" \
  --script "$run/steps.script" >"$run/console.txt" 2>"$run/errors.txt"
status=$?
if [ "$status" -ne 0 ]; then
  echo "exit status $status"; cat "$run/errors.txt"; tail -n 20 "$run/console.txt"; exit 1
fi
if grep -F "cannot read picture" "$run/console.txt"; then exit 1; fi
[ -f "$run/first_frame.png" ] || { echo "no screenshot"; exit 1; }
ls "$run/data"/* >/dev/null 2>&1 || { echo "nothing stored in $data"; exit 1; }
echo "passed: relative folders"
