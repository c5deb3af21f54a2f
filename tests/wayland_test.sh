#!/usr/bin/env bash
# Runs the Wayland smoke test under weston's headless backend, in a runtime
# folder of its own.
set -euo pipefail
test_binary=$1
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
weston --backend=headless-backend.so --socket=handview-test --idle-time=0 \
       --width=1024 --height=768 > "$runtime/weston.log" 2>&1 &
weston_pid=$!
trap 'kill "$weston_pid" 2>/dev/null; wait "$weston_pid" 2>/dev/null; rm -rf "$runtime"' EXIT
for _ in $(seq 100); do
    [ -S "$runtime/handview-test" ] && break
    sleep 0.1
done
[ -S "$runtime/handview-test" ] || { cat "$runtime/weston.log"; echo "weston did not start"; exit 1; }
WAYLAND_DISPLAY=handview-test QT_QPA_PLATFORM=wayland "$test_binary"
