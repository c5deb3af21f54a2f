#!/usr/bin/env bash
# Installs into a fresh prefix and checks what a desktop finds there; then
# builds the .deb and starts the viewer from its contents.
set -euo pipefail
build=$1
app_id=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/handview \
            "share/applications/$app_id.desktop" \
            "share/icons/hicolor/32x32/apps/$app_id.png" \
            "share/icons/hicolor/scalable/apps/$app_id.svg"; do
    [ -e "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$app_id.desktop"
grep -qx "Icon=$app_id" "$prefix/share/applications/$app_id.desktop"
grep -qx "Exec=handview" "$prefix/share/applications/$app_id.desktop"

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/*.deb)
dpkg-deb --field "$deb" Depends | grep -q libqt6widgets6 || { echo "no dependency on Qt"; exit 1; }
dpkg-deb -c "$deb" | grep -q "./usr/share/applications/$app_id.desktop"
dpkg-deb -x "$deb" "$work/root"

# Started from the package's files, it shows its window and closes on request.
"$work/root/usr/bin/handview" &
viewer=$!
window=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$viewer" --name '.' | head -n 1)
[ -n "$window" ] || { echo "the packaged viewer showed no window"; kill "$viewer"; exit 1; }
kill -TERM "$viewer"
wait "$viewer" || true
