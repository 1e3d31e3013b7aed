#!/bin/sh
# Starts the real program in a window on a virtual X display (xdotool) four times:
#   1. WASD: W held through a short run walks the player; then, in another run, Escape opens the
#      pause menu and Up (from RESUME round to QUIT), Enter ends the program long before its run
#      would end.
#   2. Mouse: a click on the pause button, then a click on QUIT, ends it the same way.
#   3. Keys into the settings: Escape, Down x2, Enter opens them, Left lowers the master volume,
#      which is stored at once; a second start leaves the stored value as it was.
# With a third argument the pause menu and the settings are written as screenshots there.
# Usage: window_pause_keys.sh <stickman-arena> <scratch folder> [screenshot folder]
# Exits 77 (skipped) with a message when Xvfb or xdotool is missing or no window can be shown.
set -u
program=$1
work=$2
shots=${3:-}
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; [ -f "$work/program.log" ] && cat "$work/program.log"; exit 1; }

. "$(dirname "$0")/virtual_display.sh"

# start <run name> [extra flags]: the run scene, 60 s of game time at a fixed step (far longer
# than the script needs: a run that ends by itself has not been ended by QUIT); $duration, when
# set, gives another length.
start() {
    name=$1
    shift
    "$program" --scene DemoScene --duration "${duration:-60}" --frame-time 0.0333333 --seed 1 --size 1280x720 --no-vsync \
        --data-dir "$work/data" --summary "$work/$name.json" "$@" >"$work/program.log" 2>&1 &
    app=$!
    tries=0
    until grep -q ": ready" "$work/program.log"; do
        tries=$((tries + 1))
        if ! kill -0 "$app" 2>/dev/null; then
            wait "$app"
            app=""
            if grep -q "demonstration" "$work/program.log"; then
                skip "the program could not open a window on Xvfb: $(head -n 1 "$work/program.log")"
            fi
            fail "the program ended before its window was ready"
        fi
        [ $tries -gt 1200 ] && fail "the program's window was not ready within 120 s"
        sleep 0.1
    done
    window=$(timeout 30 xdotool search --sync --name "Stickman Arena" 2>/dev/null | head -n 1)
    [ -n "$window" ] || fail "the program said it was ready but its window cannot be found"
}

# finish <run name>: waits for the program (at most 60 s) and checks it ended early, by QUIT.
finish() {
    tries=0
    while kill -0 "$app" 2>/dev/null; do
        tries=$((tries + 1))
        [ $tries -gt 600 ] && fail "$1: the program did not end after QUIT"
        sleep 0.1
    done
    wait "$app"
    status=$?
    app=""
    [ $status -eq 0 ] || fail "$1: the program exited with status $status"
    seconds=$(sed -n 's/.*"game_seconds": *\([-0-9.e]*\).*/\1/p' "$work/$1.json")
    awk -v s="$seconds" 'BEGIN { exit !(s != "" && s < 55) }' || fail "$1: the run was not ended by QUIT ($seconds s)"
}

key() {
    xdotool key --window "$window" "$@"
    sleep 1
}

# quit_by <how>: pauses and presses QUIT (by keys: Escape, Up from RESUME wraps to QUIT, Enter; by
# clicks: the pause button at the top right, then QUIT, the card's last row) until the program ends.
# A busy machine may draw a frame a second: a step that lands while the menu is not yet up is simply
# tried again, and every step is harmless in any state the menu can be in.
quit_by() {
    tries=0
    while kill -0 "$app" 2>/dev/null && [ $tries -lt 12 ]; do
        tries=$((tries + 1))
        if [ "$1" = keys ]; then
            key Escape
            key Up
            key Return
        else
            xdotool mousemove --window "$window" 1218 156 click 1
            sleep 1
            if [ -n "$shots" ] && [ $tries -eq 1 ] && command -v import >/dev/null 2>&1; then
                mkdir -p "$shots"
                import -window root "$shots/pause_menu.png"
            fi
            xdotool mousemove --window "$window" 640 528 click 1
            sleep 1
        fi
        sleep 1
    done
}

# 1. WASD: W is held for the whole of an 8-second run, which ends by itself. Holding it for a wall
#    time instead walks a slow machine's player for a few frames only; the key-down is sent again
#    every second (as a held key repeats), so one that reaches the window early is not the only one.
duration=8 start walk
tries=0
while kill -0 "$app" 2>/dev/null && [ $tries -lt 600 ]; do
    tries=$((tries + 1))
    xdotool keydown --window "$window" w
    sleep 1
done
xdotool keyup --window "$window" w
wait "$app"
app=""
x=$(sed -n 's/.*"player_x": *\([-0-9.e]*\).*/\1/p' "$work/walk.json")
z=$(sed -n 's/.*"player_z": *\([-0-9.e]*\).*/\1/p' "$work/walk.json")
awk -v x="$x" -v z="$z" 'BEGIN { exit !(x * x + z * z > 1) }' || fail "W did not move the player: ($x, $z)"
echo "W walked the player to ($x, $z)"

# The pause menu by keys: Escape, Up, Enter quit.
start keys
sleep 1
quit_by keys
finish keys
echo "Escape, Up, Enter quit"

# 2. The pause menu by mouse clicks.
start clicks
sleep 1
quit_by clicks
finish clicks
echo "a click on the pause button and one on QUIT ended the run"

# 3. The settings by keys (Escape, Down x2 to SETTINGS, Enter, Left twice on the master volume),
#    kept for the next start.
start settings
sleep 1
key Escape
key Down
key Down
key Return
key Left
key Left
if [ -n "$shots" ] && command -v import >/dev/null 2>&1; then
    import -window root "$shots/settings.png"
fi
key Escape
key Escape
quit_by keys
finish settings
# Lowered from 100 %: the keys reached the settings and the change was stored at once.
stored() { grep -q 'masterVolume[^0-9]*0[.][0-9]*,' "$work/data/preferences.json"; }
stored || fail "the master volume was not stored: $(cat "$work/data/preferences.json")"
before=$(grep -o 'masterVolume[^,]*' "$work/data/preferences.json")
# A second start reads them back and leaves them as they are.
start again
sleep 1
quit_by keys
finish again
after=$(grep -o 'masterVolume[^,]*' "$work/data/preferences.json")
[ "$before" = "$after" ] || fail "the stored master volume changed over a restart: $before, then $after"
echo "the settings were stored and kept over a restart: $(grep -o 'Settings.*' "$work/data/preferences.json")"
exit 0
