#!/usr/bin/env bash
# What a blind user hears: Debian's screen reader, Orca, on a session bus of
# its own with the accessibility bus, a window manager and the real viewer,
# driven by keys as a user drives it. Orca's debug file holds every line it
# speaks; speech goes through speech-dispatcher to libao's null driver, since
# there is no sound server (with its default output Orca hangs at its first
# line). Every process is bounded by time and ended by its process id, so a
# hung Orca fails the test instead of the run.
# Usage: orca_test.sh VIEWER (on the X display in DISPLAY).
set -euo pipefail
viewer=$1
work=$(mktemp -d)
trap '[ -n "${ORCA_TEST_KEEP:-}" ] || rm -rf "$work"' EXIT
export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cat > "$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF
echo "default_driver=null" > "$HOME/.libao"
export ORCA_TEST_DEBUG=$work/orca.debug ORCA_TEST_VIEWER=$viewer

# Inside the session: returns once every process has ended.
session() {
    set -euo pipefail
    dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled \
        variant:boolean:true > /dev/null
    pids=()
    # Orca first, which writes the rest of its debug file as it ends; each
    # is waited for a while, then killed.
    stop() {
        local pid i
        for pid in "${pids[@]}"; do
            kill -TERM "$pid" 2>/dev/null || continue
            for (( i = 0; i < 50; i++ )); do
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.1
            done
            kill -KILL "$pid" 2>/dev/null || true
        done
        pkill -KILL -f "speech-dispatcher --spawn .*$XDG_RUNTIME_DIR" 2>/dev/null || true
    }
    trap stop EXIT
    # Orca writes its debug file in blocks, so what it spoke is read once it
    # has ended; meanwhile each key is given time to be spoken.
    settle() { sleep "${1:-2}"; }
    # The time of each key, on the clock of Orca's own lines.
    mark() { echo "$(date +%H:%M:%S.%6N) MARK $1" >> "$ORCA_TEST_DEBUG.marks"; }

    timeout 120 orca --debug-file="$ORCA_TEST_DEBUG" > /dev/null 2>&1 & pids+=($!)
    timeout 120 openbox > /dev/null 2>&1 & pids+=($!)
    settle 5
    LIBGL_ALWAYS_SOFTWARE=1 QT_QPA_PLATFORM=xcb timeout 120 "$ORCA_TEST_VIEWER" & pids+=($!)
    local window="" i
    for (( i = 0; i < 300; i++ )); do
        # The viewer itself, not the timeout that started it.
        window=$(xdotool search --onlyvisible --pid "$(pgrep -P "${pids[2]}" | head -1)" --name . 2>/dev/null \
                     | head -1) || true
        [ -z "$window" ] || break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "orca_test: the viewer's window did not show" >&2; return 1; }
    xdotool windowactivate --sync "$window" > /dev/null 2>&1 || true
    settle 3

    mark advance; xdotool key space; settle
    mark tab; xdotool key Tab; settle
    mark back; xdotool key space; settle
    mark light; xdotool key l; settle
    mark tab2; xdotool key Tab; settle
    # Ten ticks a second go by unspoken.
    mark cycle; xdotool key space; settle 3
    mark stop; xdotool key space; settle
    mark end
    stop
    trap - EXIT
}
export -f session
timeout 180 dbus-run-session -- bash -c session

# What was spoken after each key, in order, one line each.
spoken=$( { sed -n -E "s/^([0-9:.]+) - SPEECH OUTPUT: '([^']*)'.*/\1 \2/p" "$work/orca.debug"
            cat "$work/orca.debug.marks"; } | sort | cut -d' ' -f2- | sed -n '/^MARK advance$/,$p')
echo "$spoken"
fail() { echo "orca_test: $1" >&2; exit 1; }
between() { echo "$spoken" | sed -n "/^MARK $1\$/,/^MARK $2\$/p" | grep -v '^MARK'; }
count() { between "$1" "$2" | grep -c -- "$3" || true; }

[ "$(count advance tab 'notification Key frame 2 of 8\.$')" -eq 1 ] || fail "Advance not told once"
[ "$(count back light 'notification Key frame 1 of 8\.$')" -eq 1 ] || fail "Back not told once"
[ "$(count light tab2 'notification Light at 20 degrees\.$')" -eq 1 ] || fail "the light's key not told once"
[ "$(count light tab2 'Key frame')" -eq 0 ] || fail "the light's key told a key frame"
[ "$(count cycle stop '^checked$')" -eq 1 ] || fail "Cycle's state not told as it started"
[ "$(count cycle stop 'notification Cycling\.$')" -eq 1 ] || fail "the start of cycling not told once"
[ "$(count cycle stop 'Key frame')" -eq 0 ] || fail "ticks told while cycling"
[ "$(count stop end 'notification Cycle stopped at key frame [1-8] of 8\.$')" -eq 1 ] || fail "the stop not told once"
echo "orca_test: every action heard once"
