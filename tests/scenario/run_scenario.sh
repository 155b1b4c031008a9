#!/usr/bin/env bash
# run_scenario.sh BINARY SCRIPT RUN_DIR: runs one scripted headless game in a fresh data folder,
# then a second launch on the same folder when a "# then-run: OTHER.script" line names one (with
# that script's own args), then checks the stored preferences the "# then-pref:" lines name.
set -u
binary=$1 script=$2 run=$3
rm -rf "$run" && mkdir -p "$run/data"
args=$(sed -n 's/^# args: //p' "$script" | head -n 1)
# "# assets: DIR" plays a fixture folder of assets, named from the script's folder.
assets=$(sed -n 's/^# assets: //p' "$script" | head -n 1)
if [ -n "$assets" ]; then args="$args --assets $(dirname "$script")/$assets"; fi
expected_exit=$(sed -n 's/^# exit: //p' "$script" | head -n 1)
expected_exit=${expected_exit:-0}

# shellcheck disable=SC2086 # the args line is split into words on purpose
"$binary" --headless --data-dir "$run/data" --script "$script" $args >"$run/console.txt" 2>"$run/errors.txt"
status=$?
if [ "$status" -ne "$expected_exit" ]; then
  echo "exit status $status, expected $expected_exit"
  echo "--- errors"; cat "$run/errors.txt"
  echo "--- last console lines"; tail -n 30 "$run/console.txt"
  exit 1
fi
while IFS= read -r pattern; do
  grep -qF -- "$pattern" "$run/errors.txt" || { echo "stderr lacks: $pattern"; cat "$run/errors.txt"; exit 1; }
done < <(sed -n 's/^# stderr-has: //p' "$script")
while IFS= read -r pattern; do
  grep -qxF -- "$pattern" "$run/console.txt" || { echo "console lacks the line: $pattern"; exit 1; }
done < <(sed -n 's/^# console-has: //p' "$script")

second=$(sed -n 's/^# then-run: //p' "$script" | head -n 1)
if [ -n "$second" ]; then
  second="$(dirname "$script")/$second"
  args=$(sed -n 's/^# args: //p' "$second" | head -n 1)
  # shellcheck disable=SC2086
  "$binary" --headless --data-dir "$run/data" --script "$second" $args >"$run/console2.txt" 2>"$run/errors2.txt" || {
    echo "the second launch ($(basename "$second")) failed"
    echo "--- errors"; cat "$run/errors2.txt"
    echo "--- last console lines"; tail -n 30 "$run/console2.txt"
    exit 1
  }
fi

"$binary" --data-dir "$run/data" --dump-prefs >"$run/prefs.txt" || { echo "--dump-prefs failed"; exit 1; }
failed=0
while IFS= read -r check; do
  if [[ $check =~ ^([^=[:space:]]+)=(.*)$ ]]; then
    grep -qxF "${BASH_REMATCH[1]}=${BASH_REMATCH[2]}" "$run/prefs.txt" || { echo "pref $check not stored"; failed=1; }
  elif [[ $check =~ ^([^[:space:]]+)\ in\ (-?[0-9]+)\.\.(-?[0-9]+)$ ]]; then
    key=${BASH_REMATCH[1]} low=${BASH_REMATCH[2]} high=${BASH_REMATCH[3]}
    value=$(sed -n "s/^$key=//p" "$run/prefs.txt")
    if [[ ! $value =~ ^-?[0-9]+$ ]] || [ "$value" -lt "$low" ] || [ "$value" -gt "$high" ]; then
      echo "pref $key is '$value', expected $low..$high"; failed=1
    fi
  fi
done < <(sed -n 's/^# then-pref: //p' "$script")
if [ "$failed" -ne 0 ]; then echo "--- stored"; cat "$run/prefs.txt"; exit 1; fi
echo "passed: $(basename "$script")"
