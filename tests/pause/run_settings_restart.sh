#!/bin/bash
# Two runs of `vantrel --headless` on one data folder. The first pauses,
# changes the pause dialog's settings and is then killed with SIGKILL while
# it still runs, so that nothing a normal end would save can help; the
# second (the game started again) must find the settings kept.
#
# usage: run_settings_restart.sh VANTREL DIR WORK
set -u

vantrel=$1
dir=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
common=(--data-dir "$work/data" --language en --seed 1 --clock 2026-06-01T09:00:00)

"$vantrel" --headless --script "$dir/first_run.vds" "${common[@]}" >"$work/first.out" 2>"$work/first.err" &
pid=$!
# The script's last line before its endless wait prints the scene.
for _ in $(seq 600); do
  grep -q '"get":"scene"' "$work/first.out" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -9 "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
echo "first_run:"
cat "$work/first.out" "$work/first.err"
if grep -q '"error"' "$work/first.out"; then
  echo "first_run reported a failure"
  exit 1
fi
if ! grep -q '"get":"scene"' "$work/first.out"; then
  echo "first_run did not reach its end"
  exit 1
fi

echo "second_run:"
"$vantrel" --headless --script "$dir/second_run.vds" "${common[@]}"
status=$?
if [ "$status" -ne 0 ]; then
  echo "second_run failed with exit status $status"
  exit 1
fi
