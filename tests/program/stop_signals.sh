#!/bin/sh
# SIGTERM and SIGINT end runs without a window the way the end of --duration does: the player's
# record is saved, the summary (and the screenshot) written, the exit status says which signal.
#  1. a headless run gets SIGTERM once it is under way: status 143;
#  2. an off-screen run gets SIGINT: status 130, and the screenshot is the frame it stopped on.
# Each time the stored record's kills equal the summary's (a fresh data folder per run).
# Usage: stop_signals.sh <stickman-arena> <scratch folder>
set -u
program=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
fail() {
    echo "FAILED: $*"
    exit 1
}

# stop_run <name> <signal> <expected status> <flags...>
stop_run() {
    name=$1
    signal=$2
    expected=$3
    shift 3
    out="$work/$name.out"
    "$program" "$@" --autopilot --seed 1 --duration 3600 --data-dir "$work/$name-data" \
        --summary "$work/$name.json" >"$out" 2>&1 &
    pid=$!
    # The second progress line: 20 game seconds in, with kills behind it.
    tries=0
    until grep -q ": 20 s, " "$out"; do
        kill -0 "$pid" 2>/dev/null || fail "$name ended before the signal: $(cat "$out")"
        tries=$((tries + 1))
        if [ $tries -gt 1200 ]; then
            kill -KILL "$pid"
            fail "$name: no progress after 120 s: $(cat "$out")"
        fi
        sleep 0.1
    done
    kill -"$signal" "$pid"
    wait "$pid"
    status=$?
    [ "$status" -eq "$expected" ] || fail "$name: exit status $status after SIG$signal, expected $expected: $(cat "$out")"
    grep -q "SIG$signal: the run ends at" "$out" || fail "$name: the end was not reported: $(cat "$out")"
    [ -s "$work/$name.json" ] || fail "$name: no summary was written"
    kills=$(sed -n 's/^ *"kills": \([0-9]*\),$/\1/p' "$work/$name.json")
    seconds=$(sed -n 's/^ *"game_seconds": \([0-9]*\).*/\1/p' "$work/$name.json")
    stored=$(sed -n 's/.*\\"enemiesKilled\\":\([0-9]*\).*/\1/p' "$work/$name-data/preferences.json" 2>/dev/null)
    [ -n "$kills" ] && [ "$kills" -gt 0 ] || fail "$name: no kills in the summary: $(cat "$work/$name.json")"
    [ "$seconds" -ge 20 ] && [ "$seconds" -lt 3600 ] || fail "$name: the run lasted $seconds s"
    [ "$stored" = "$kills" ] || fail "$name: the stored record holds '$stored' kills, the summary $kills"
    echo "$name: SIG$signal at $seconds s, status $status, $kills kills stored"
}

stop_run headless TERM 143 --headless
stop_run offscreen INT 130 --offscreen --size 320x180 --screenshot "$work/offscreen.png"
grep -q "screenshot $work/offscreen.png at " "$work/offscreen.out" || fail "offscreen: no screenshot at the signal"
[ -s "$work/offscreen.png" ] || fail "offscreen: the screenshot is empty"
