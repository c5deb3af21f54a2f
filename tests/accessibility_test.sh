#!/usr/bin/env bash
# Runs the accessibility test as a desktop would have it: on a session bus of
# its own, where the accessibility bus starts on demand, and with the status
# a screen reader sets when it starts (which is what has Qt serve the bus).
set -euo pipefail
exec dbus-run-session -- bash -c '
    dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true \
        >/dev/null
    exec "$0"' "$1"
