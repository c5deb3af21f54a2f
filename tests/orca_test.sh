#!/usr/bin/env bash
# What a blind user hears: Debian's screen reader, Orca, on a session bus of
# its own with the accessibility bus, a window manager and the real viewer,
# driven by keys as a user drives it. Orca's debug file holds every line it
# speaks; speech goes through speech-dispatcher to libao's null driver, since
# there is no sound server (with its default output Orca hangs at its first
# line). Each key waits for what Orca says to it, for a minute at most, and
# every process is bounded by time and ended by its process id, so a hung
# Orca fails the test instead of the run.
# Usage: orca_test.sh VIEWER (on the X display in DISPLAY).
set -euo pipefail
viewer=$1
work=$(mktemp -d)
trap '[ -n "${ORCA_TEST_KEEP:-}" ] || rm -rf "$work"' EXIT
export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/home/.config
# The pictures folder, where the view is saved.
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_RUNTIME_DIR" "$HOME/Pictures"
chmod 700 "$XDG_RUNTIME_DIR"
cat > "$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF
echo "default_driver=null" > "$HOME/.libao"
export ORCA_TEST_DEBUG=$work/orca.debug ORCA_TEST_KEYS=$work/keys ORCA_TEST_VIEWER=$viewer
# The drawing's description, as D tells it (extended regular expressions):
# the open hand at the start; the fist with the light behind it.
turned='turned 35 degrees, half way to side on, facing right; tilted 0 degrees, upright'
export open="Key frame 1 of 8, open hand; $turned; light at 0 degrees, in front of the hand"
export fist="Key frame 8 of 8, fist; $turned; light at 180 degrees, behind the hand, its marker hidden by the hand"
# Each finger, as Shift+D tells it: at the start, and in the fist.
closed='bent 65 degrees at each joint'
export fingers_open="Right hand, its palm towards you; index finger: straight; middle finger: straight; ring finger:\
 straight; little finger: straight; thumb: bent 30 degrees at its base, 10 at its knuckle, 10 at its tip"
export fingers_fist="Right hand, its palm towards you; index finger: $closed; middle finger: $closed; ring finger:\
 $closed; little finger: $closed; thumb: bent 30 degrees at its base, 60 at its knuckle, 70 at its tip"
touch "$ORCA_TEST_DEBUG" "$ORCA_TEST_KEYS"

# Inside the session: returns once every process has ended.
session() {
    set -euo pipefail
    dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled \
        variant:boolean:true > /dev/null
    # Runs COMMAND until it succeeds, every tenth of a second; fails once
    # LIMIT seconds have passed.
    retry() {
        local deadline=$((SECONDS + $1))
        shift
        until "$@"; do
            (( SECONDS < deadline )) || return 1
            sleep 0.1
        done
    }
    ended() { ! kill -0 "$1" 2>/dev/null; }
    pids=()
    # Orca first, which says it is off as it ends; each is waited for a
    # while, then killed.
    stop() {
        local pid
        for pid in "${pids[@]}"; do
            kill -TERM "$pid" 2>/dev/null || continue
            retry 5 ended "$pid" || kill -KILL "$pid" 2>/dev/null || true
        done
        pkill -KILL -f "speech-dispatcher --spawn .*$XDG_RUNTIME_DIR" 2>/dev/null || true
    }
    trap stop EXIT
    # The number of the COUNTth line of Orca's debug file after line FROM
    # that matches PATTERN, an extended regular expression; fails if there
    # is none yet.
    nth_line() {
        local found
        found=$(PATTERN=$3 awk -v from="$1" -v count="$2" \
                    'NR > from && $0 ~ ENVIRON["PATTERN"] && ++n == count { print NR; exit }' "$ORCA_TEST_DEBUG")
        [ -n "$found" ] && echo "$found"
    }
    # A line of the debug file where Orca speaks TEXT, an extended regular
    # expression for the whole utterance.
    spoken() { printf "^[0-9:.]+ - SPEECH OUTPUT: '%s'" "$1"; }
    # Presses KEY, then waits for Orca to speak each TEXT, its answer. The
    # key's line in KEYS: its NAME, the length of the debug file as it was
    # pressed, and the first line of its answer, where what the key before
    # caused ends, since Orca takes the viewer's events in the order they
    # were sent.
    press() {
        local name=$1 key=$2 text line answer=""
        shift 2
        pressed=$(wc -l < "$ORCA_TEST_DEBUG")
        xdotool key "$key"
        for text in "$@"; do
            line=$(retry 60 nth_line "$pressed" 1 "$(spoken "$text")") || {
                echo "$name $pressed" >> "$ORCA_TEST_KEYS"
                echo "orca_test: '$text' not heard after $name" >&2
                return 1
            }
            [ -n "$answer" ] && (( answer < line )) || answer=$line
        done
        echo "$name $pressed $answer" >> "$ORCA_TEST_KEYS"
    }

    # Orca's launcher opens the debug file buffered in blocks and never
    # flushes it, so a line spoken a moment ago may not be in it yet. Orca
    # is started as the launcher starts it for --debug-file, with the file
    # written a line at a time, under the interpreter the launcher names.
    # The signal that ends it is its own only, not its group's too: a second
    # one while it shuts down hangs it.
    local launcher python
    launcher=$(command -v orca)
    read -r python _ < <(sed -n '1s/^#! *//p' "$launcher")
    timeout --foreground 240 "$python" -c '
import runpy, sys
from orca import debug
debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[2], "w", buffering=1)
sys.argv = sys.argv[1:2]
runpy.run_path(sys.argv[0], run_name="__main__")' "$launcher" "$ORCA_TEST_DEBUG" > "$ORCA_TEST_DEBUG.out" 2>&1 &
    pids+=($!)
    timeout 240 openbox > /dev/null 2>&1 & pids+=($!)
    retry 60 nth_line 0 1 "$(spoken 'Screen reader on\.')" > /dev/null || {
        echo "orca_test: Orca did not start:" >&2
        cat "$ORCA_TEST_DEBUG.out" >&2
        return 1
    }
    LIBGL_ALWAYS_SOFTWARE=1 QT_QPA_PLATFORM=xcb timeout 240 "$ORCA_TEST_VIEWER" & pids+=($!)
    # The viewer itself, not the timeout that started it.
    viewer_window() {
        xdotool search --onlyvisible --pid "$(pgrep -P "${pids[2]}" | head -1)" --name . 2>/dev/null | head -1 | grep .
    }
    local window
    window=$(retry 60 viewer_window) || { echo "orca_test: the viewer's window did not show" >&2; return 1; }
    # Once the window manager has started, which takes the window's activation.
    active() {
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ] && return
        xdotool windowactivate "$window" > /dev/null 2>&1
        false
    }
    retry 60 active || { echo "orca_test: the viewer's window was not made active" >&2; return 1; }
    retry 60 nth_line 0 1 "$(spoken 'Advance one Key Frame push button\.')" > /dev/null \
        || { echo "orca_test: the focus on Advance not told" >&2; return 1; }

    # D tells the drawing in words: the open hand at the start.
    press describe d "notification $open\\."
    press fingers shift+d "notification $fingers_open\\."
    press advance space 'notification Key frame 2 of 8\.'
    press tab Tab 'Goto Back One Key Frame push button\.'
    press back space 'notification Key frame 1 of 8\.'
    press light l 'notification Light at 20 degrees\.'
    press tab2 Tab 'Cycle check box not checked\.'
    press cycle space 'notification Cycling\.' checked
    # Ten ticks a second go by unspoken: ten frames reach Orca.
    retry 60 nth_line "$pressed" 10 \
        'EVENT MANAGER: object:property-change:accessible-description for \[canvas [|] Drawing of the hand\]' \
        > /dev/null || { echo "orca_test: no ticks while cycling" >&2; return 1; }
    press stop space 'notification Cycle stopped at key frame [1-8] of 8\.' 'not checked'
    # Its answer closes what the stop caused.
    press end Tab 'Yaw slider 35\.'
    # Back to Advance, up to the fist, the light on round behind the hand
    # (from 20 degrees to 180), and the drawing told again.
    press back_tab1 shift+Tab 'Cycle check box not checked\.'
    press back_tab2 shift+Tab 'Goto Back One Key Frame push button\.'
    press back_tab3 shift+Tab 'Advance one Key Frame push button\.'
    local step
    for step in 1 2 3 4 5 6 7; do
        press "to_fist$step" space 'notification Key frame [1-8] of 8(: no key frame after it)?\.'
    done
    for step in 40 60 80 100 120 140 160 180; do
        press "light$step" l "notification Light at $step degrees\\."
    done
    # The view copied, then saved under the name the dialog offers: each
    # told once it is done, and not again a moment later.
    press copy ctrl+c 'notification Copied the view\.'
    sleep 1
    press save ctrl+s '.*Save the view.*'
    press saved Return 'notification Saved hand-key-frame-8\.png in Pictures\.'
    sleep 1
    press describe_fist d "notification $fist\\."
    press fingers_fist shift+d "notification $fingers_fist\\."
    stop
    trap - EXIT
}
export -f session
# Orca refuses to start while another Orca of the same user runs anywhere on
# the machine (it asks pgrep), such as a second suite's: the session runs in
# a process namespace of its own, whose /proc shows its own processes alone,
# and every one of them ends with it. Made by root, or in a user namespace
# of its own; where neither may be made (a container without the right),
# the session runs as it is.
isolated=()
for way in "unshare --pid --fork --mount-proc --kill-child" \
    "unshare --user --map-current-user --pid --fork --mount-proc --kill-child"; do
    if $way true 2> /dev/null; then
        read -ra isolated <<< "$way"
        break
    fi
done
[ ${#isolated[@]} -gt 0 ] || echo "orca_test: no process namespace here; another Orca of this user stops this one" >&2
status=0
timeout 280 "${isolated[@]}" dbus-run-session -- bash -c session || status=$?

# What Orca spoke in lines FIRST to LAST of its debug file, one line each.
said() { sed -n -E "$1,$2 s/^[0-9:.]+ - SPEECH OUTPUT: '([^']*)'.*/\1/p" "$work/orca.debug"; }
names=() pressed=() answers=()
while read -r name from answer; do
    names+=("$name") pressed+=("$from") answers+=("$answer")
done < "$work/keys"
for (( i = 0; i < ${#names[@]}; i++ )); do
    echo "MARK ${names[i]}"
    said "$((pressed[i] + 1))" "${pressed[i + 1]:-\$}"
done
[ "$status" -eq 0 ] || exit "$status"
fail() { echo "orca_test: $1" >&2; exit 1; }
# What Orca spoke from the key NAME to the answer to the next key: all that
# NAME caused.
count() {
    local i
    for (( i = 0; i < ${#names[@]} - 1; i++ )); do
        [ "${names[i]}" = "$1" ] || continue
        said "$((pressed[i] + 1))" "$((answers[i + 1] - 1))" | grep -c -x -E -- "$2" || true
    done
}

[ "$(count advance 'notification Key frame 2 of 8\.')" -eq 1 ] || fail "Advance not told once"
[ "$(count back 'notification Key frame 1 of 8\.')" -eq 1 ] || fail "Back not told once"
[ "$(count light 'notification Light at 20 degrees\.')" -eq 1 ] || fail "the light's key not told once"
[ "$(count light '.*Key frame.*')" -eq 0 ] || fail "the light's key told a key frame"
[ "$(count cycle 'checked')" -eq 1 ] || fail "Cycle's state not told as it started"
[ "$(count cycle 'notification Cycling\.')" -eq 1 ] || fail "the start of cycling not told once"
[ "$(count cycle '.*Key frame.*')" -eq 0 ] || fail "ticks told while cycling"
[ "$(count stop 'notification Cycle stopped at key frame [1-8] of 8\.')" -eq 1 ] || fail "the stop not told once"
[ "$(count describe "notification $open\\.")" -eq 1 ] || fail "the open hand not told once by D"
[ "$(count describe '.*Key frame 2.*')" -eq 0 ] || fail "D stepped the key frame"
[ "$(count copy 'notification Copied the view\.')" -eq 1 ] || fail "the copy not told once"
[ "$(count save 'notification (Copied|Saved).*')" -eq 0 ] || fail "the dialog's opening told a result"
[ "$(count saved 'notification Saved hand-key-frame-8\.png in Pictures\.')" -eq 1 ] || fail "the save not told once"
[ "$(count saved 'notification Copied.*')" -eq 0 ] || fail "the copy told again after the save"
[ -s "$HOME/Pictures/hand-key-frame-8.png" ] || fail "the view not saved in Pictures"
[ "$(count fingers "notification $fingers_open\\.")" -eq 1 ] || fail "the fingers not told once by Shift+D"
[ "$(count fingers '.*Key frame.*')" -eq 0 ] || fail "Shift+D told the drawing or stepped the key frame"
[ "$(count describe '.*Right hand.*')" -eq 0 ] || fail "D told the fingers"
echo "orca_test: every action heard once"
