# Sourced by the window tests: checks for Xvfb and xdotool, empties "$work", starts Xvfb on a display
# it picks itself (so two runs at once never share one), exports DISPLAY once it accepts clients, and
# at exit kills "$app" (the program under test, when set) and Xvfb. Calls skip (exit 77) when a tool
# is missing or Xvfb does not start. Needs: $work, and a skip function.
command -v Xvfb >/dev/null 2>&1 || skip "Xvfb is not installed (scripts/install-deps installs it)"
command -v xdotool >/dev/null 2>&1 || skip "xdotool is not installed (scripts/install-deps installs it)"

rm -rf "$work"
mkdir -p "$work"

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
}
trap cleanup EXIT

tries=0
while [ ! -s "$work/display" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 300 ] || ! kill -0 "$xvfb" 2>/dev/null; then
        skip "Xvfb did not start: $(tr '\n' ' ' <"$work/xvfb.log")"
    fi
    sleep 0.1
done
export DISPLAY=":$(head -n 1 "$work/display")"
