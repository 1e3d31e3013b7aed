#!/bin/sh
# Starts the real program in a window on a virtual X display and walks the player with a real mouse
# drag on the on-screen joystick (xdotool), then checks that the summary's player position moved.
# Usage: window_mouse_drag.sh <stickman-arena> <scratch folder>
# Exits 77 (skipped) with a message when Xvfb or xdotool is missing or no window can be shown.
set -u
program=$1
work=$2
skip() { echo "SKIPPED: $*"; exit 77; }

command -v Xvfb >/dev/null 2>&1 || skip "Xvfb is not installed (scripts/install-deps installs it)"
command -v xdotool >/dev/null 2>&1 || skip "xdotool is not installed (scripts/install-deps installs it)"

rm -rf "$work"
mkdir -p "$work"

# A display number nobody uses.
display=""
for n in $(seq 73 99); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
[ -n "$display" ] || skip "no free X display number between :73 and :99"

Xvfb ":$display" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
}
trap cleanup EXIT

tries=0
while [ ! -e "/tmp/.X11-unix/X$display" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 50 ] || ! kill -0 "$xvfb" 2>/dev/null; then
        skip "Xvfb :$display did not start: $(tr '\n' ' ' <"$work/xvfb.log")"
    fi
    sleep 0.1
done
export DISPLAY=":$display"

# No autopilot: only the mouse below moves the player.
"$program" --scene DemoScene --duration 15 --seed 1 --size 1280x720 --no-vsync --quiet --data-dir "$work/data" \
    --summary "$work/summary.json" >"$work/program.log" 2>&1 &
app=$!

window=$(timeout 60 xdotool search --sync --name "Stickman Arena" 2>/dev/null | head -n 1)
if [ -z "$window" ]; then
    if grep -q "demonstration" "$work/program.log"; then
        skip "the program could not open a window on Xvfb: $(head -n 1 "$work/program.log")"
    fi
    echo "FAILED: the program's window did not appear"; cat "$work/program.log"; exit 1
fi
sleep 2  # the first frames

# The joystick's circle sits 190 px from the left and 180 px from the bottom of a 1280x720 window:
# press on its knob and drag it upward (the player walks away from the camera), hold, let go.
xdotool mousemove --window "$window" 190 540 mousedown 1
for step in 10 20 30 40 50 60 70 80; do
    sleep 0.05
    xdotool mousemove --window "$window" 190 $((540 - step))
done
sleep 3
xdotool mouseup 1

wait "$app"
status=$?
app=""
if [ $status -ne 0 ]; then
    echo "FAILED: the program exited with status $status"; cat "$work/program.log"; exit 1
fi
if grep -q "demonstration" "$work/program.log"; then
    skip "the program could not open a window on Xvfb: $(head -n 1 "$work/program.log")"
fi

# The summary's player position, as numbers.
x=$(sed -n 's/.*"player_x": *\([-0-9.e]*\).*/\1/p' "$work/summary.json")
z=$(sed -n 's/.*"player_z": *\([-0-9.e]*\).*/\1/p' "$work/summary.json")
if [ -z "$x" ] || [ -z "$z" ]; then
    echo "FAILED: the summary has no player position"; cat "$work/summary.json"; exit 1
fi
if awk -v x="$x" -v z="$z" 'BEGIN { exit !(x * x + z * z > 4) }'; then
    echo "the player walked to ($x, $z)"
    exit 0
fi
echo "FAILED: the player stayed at ($x, $z) after the mouse drag"
cat "$work/program.log"
exit 1
