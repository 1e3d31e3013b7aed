#!/bin/sh
# Starts the real program in a window on a virtual X display and walks the player with a real mouse
# drag on the on-screen joystick (xdotool), then checks that the summary's player position moved.
# Usage: window_mouse_drag.sh <stickman-arena> <scratch folder>
# Exits 77 (skipped) with a message when Xvfb or xdotool is missing or no window can be shown.
set -u
program=$1
work=$2
skip() { echo "SKIPPED: $*"; exit 77; }

. "$(dirname "$0")/virtual_display.sh"

# No autopilot: only the mouse below moves the player. A fixed frame time makes the run 450 frames
# long however slow the machine is, and the drag below is held until the run ends, so the player
# walks for the same game time on any machine.
"$program" --scene DemoScene --duration 15 --frame-time 0.0333333 --seed 1 --size 1280x720 --no-vsync \
    --data-dir "$work/data" --summary "$work/summary.json" >"$work/program.log" 2>&1 &
app=$!

# The program says "ready" once its first frame is on the screen.
tries=0
until grep -q ": ready" "$work/program.log"; do
    tries=$((tries + 1))
    if ! kill -0 "$app" 2>/dev/null; then
        wait "$app"
        app=""
        if grep -q "demonstration" "$work/program.log"; then
            skip "the program could not open a window on Xvfb: $(head -n 1 "$work/program.log")"
        fi
        echo "FAILED: the program ended before its window was ready"; cat "$work/program.log"; exit 1
    fi
    if [ $tries -gt 1200 ]; then
        echo "FAILED: the program's window was not ready within 120 s"; cat "$work/program.log"; exit 1
    fi
    sleep 0.1
done
window=$(timeout 30 xdotool search --sync --name "Stickman Arena" 2>/dev/null | head -n 1)
if [ -z "$window" ]; then
    echo "FAILED: the program said it was ready but its window cannot be found"; cat "$work/program.log"; exit 1
fi

# The joystick's circle sits 190 px from the left and 180 px from the bottom of a 1280x720 window:
# press on its knob and drag it upward (the player walks away from the camera) and hold it there
# until the run ends.
xdotool mousemove --window "$window" 190 540 mousedown 1
for step in 10 20 30 40 50 60 70 80; do
    sleep 0.05
    xdotool mousemove --window "$window" 190 $((540 - step))
done

wait "$app"
status=$?
app=""
xdotool mouseup 1 2>/dev/null
if [ $status -ne 0 ]; then
    echo "FAILED: the program exited with status $status"; cat "$work/program.log"; exit 1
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
