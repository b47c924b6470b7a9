#!/bin/bash
# Kills the game with SIGKILL again and again while it paints the showroom
# car and saves the painting in a loop, and after every kill looks at the
# saved picture: it is either not there yet (no save has finished) or a
# whole JPEG that decodes without a warning. A half-written temporary may be
# left next to it; it must never take the picture's place. Every run uses
# the same data folder, so each one also starts from what the last kill
# left behind.
#
# usage: kill_during_save.sh VANTREL WORK [KILLS]
# Needs djpeg (libjpeg-turbo-progs) to decode the picture; exits 77 (CTest's
# skip) without it.
set -u

vantrel=$1
work=$2
kills=${3:-20}

if ! command -v djpeg >/dev/null 2>&1; then
  echo "djpeg is not installed: skipping (install libjpeg-turbo-progs)"
  exit 77
fi

rm -rf "$work"
mkdir -p "$work/data"
data=$work/data
picture=$data/Car1.jpg
script=$work/paint_and_save.vds

# The paint view, then many rounds of: a colour from the wheel's rim (a
# different one each round), a short stroke on the body, a save (which
# leaves the paint view) and back into the paint view. "get scene" after
# the first save tells the driver that a picture has been written; the
# picture's state at the start, as the game's own decoder sees it, comes
# first.
{
  echo "get painting.Car1"
  echo "seconds 1.5"
  echo "click MainPanel/shopBtn"
  echo "seconds 3"
  echo "click GaragePanel/showroomBtn"
  echo "seconds 1"
  for round in $(seq 0 999); do
    echo "call CamGarage.CustumPaintBT"
    echo "seconds 1.5"
    # The wheel spans (1020, 420) to (1220, 620); a point near its rim.
    angle=$((round * 37 % 360))
    read -r x y < <(awk -v a="$angle" 'BEGIN { r = a * 3.14159265 / 180;
      printf "%d %d\n", 1120 + 95 * cos(r), 520 + 95 * sin(r) }')
    echo "touch 0 began $x $y"
    echo "touch 0 ended $x $y"
    echo "touch 0 began 850 200"
    echo "touch 0 moved 856 204"
    echo "touch 0 moved 862 208"
    echo "touch 0 ended 862 208"
    echo "expect painter.allBrushes 3"
    echo "call PaintMenu.SaveTexture"
    echo "frames 1"
    if [ "$round" = 0 ]; then echo "get scene"; fi
  done
} >"$script"

failures=0
fail() {
  echo "FAIL (kill $1): $2"
  failures=$((failures + 1))
}

# A whole JPEG: djpeg decodes all of it without a warning (a cut-off file
# makes it warn of a premature end and exit non-zero).
check_picture() {
  local kill=$1 must_exist=$2
  if [ ! -e "$picture" ]; then
    if [ "$must_exist" = yes ]; then fail "$kill" "Car1.jpg is gone after a save had finished"; fi
    return
  fi
  local messages
  if ! messages=$(djpeg -outfile /dev/null "$picture" 2>&1) || [ -n "$messages" ]; then
    fail "$kill" "Car1.jpg does not decode: $messages ($(stat -c %s "$picture") bytes)"
    cp "$picture" "$work/broken-$kill.jpg"
  fi
}

# What the game read at its start: no picture, or one that decodes fully.
check_game_read() {
  local kill=$1 out=$2 line
  line=$(grep -m1 '"get":"painting.Car1"' "$out") || return 0
  case $line in
    *'"value":null'* | *'"decodes":true'*) ;;
    *) fail "$kill" "the game could not read the picture: $line" ;;
  esac
}

saved=no  # whether some save has finished, so the picture must exist
left_temporaries=0
for kill in $(seq 1 "$kills"); do
  out=$work/out-$kill.txt
  "$vantrel" --headless --script "$script" --data-dir "$data" --language en --seed "$kill" \
    >"$out" 2>"$work/err-$kill.txt" &
  pid=$!
  if [ "$kill" -le 2 ]; then
    # The first kills come early, often before the first save is done.
    delay=0.$((RANDOM % 10))
  else
    # The others wait for the first save of the run, then let it go on for
    # a random part of a second: the next saves are somewhere in there.
    while kill -0 "$pid" 2>/dev/null && ! grep -q '"get":"scene"' "$out"; do sleep 0.02; done
    delay=0.$(printf '%03d' $((RANDOM % 1000)))
  fi
  sleep "$delay"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if grep -q '"get":"scene"' "$out"; then saved=yes; fi
  if grep -q '^{"error"' "$out"; then fail "$kill" "a script line failed: $(grep -m1 '^{"error"' "$out")"; fi
  check_game_read "$kill" "$out"
  check_picture "$kill" "$saved"
  temporary=no
  if [ -e "$picture.tmp" ]; then
    temporary=yes
    left_temporaries=$((left_temporaries + 1))
  fi
  echo "kill $kill after ${delay}s: picture $(stat -c %s "$picture" 2>/dev/null || echo none), temporary $temporary"
done

# The picture the last kill left, as the game reads it.
echo "get painting.Car1" >"$work/read.vds"
"$vantrel" --headless --script "$work/read.vds" --data-dir "$data" --language en \
  >"$work/out-read.txt" 2>&1
check_game_read after "$work/out-read.txt"
echo "$kills kills, $left_temporaries left a temporary behind; picture: $(stat -c %s "$picture" 2>/dev/null || echo none) bytes"
if [ "$saved" != yes ]; then
  fail "-" "no run got as far as its first save"
fi
[ "$failures" -eq 0 ]
