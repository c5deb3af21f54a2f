#!/usr/bin/env bash
# Installs into a fresh prefix and checks what a desktop finds there; builds
# the .deb, holds it to Debian's rules (lintian, AppStream, the man page) and
# starts the viewer from its contents; and configures with another
# application id, which the installed names follow.
set -euo pipefail
build=$1
app_id=$2
build_type=${3:-}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/handview \
            "share/applications/$app_id.desktop" \
            "share/metainfo/$app_id.metainfo.xml" \
            "share/icons/hicolor/32x32/apps/$app_id.png" \
            "share/icons/hicolor/scalable/apps/$app_id.svg" \
            share/man/man1/handview.1.gz \
            share/doc/handview/copyright \
            share/doc/handview/changelog.gz; do
    [ -e "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
# The window's library, in the program's own folder below the architecture's.
modules=("$prefix"/lib/*/handview/libhandview-window.so)
[ -e "${modules[0]}" ] || { echo "not installed: the window's library"; exit 1; }
desktop-file-validate "$prefix/share/applications/$app_id.desktop"
grep -qx "Icon=$app_id" "$prefix/share/applications/$app_id.desktop"
grep -qx "Exec=handview" "$prefix/share/applications/$app_id.desktop"
appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"
warnings=$(man --warnings -l "$prefix/share/man/man1/handview.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "the man page has warnings:"; echo "$warnings"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/*.deb)
# Whole outputs are read before they are searched: grep -q would stop
# reading early, and the writer would die of a broken pipe.
depends=$(dpkg-deb --field "$deb" Depends)
grep -q libqt6widgets6 <<< "$depends" || { echo "no dependency on Qt"; exit 1; }
contents=$(dpkg-deb -c "$deb")
grep -q "./usr/share/applications/$app_id.desktop" <<< "$contents"
# Every level fails, pedantic and experimental tags included; only an
# override (each says why) does not. A Debug build is not optimised, and
# fortified functions need the optimiser: there, and only there, their
# absence is expected.
unfortified=()
[ "$build_type" != Debug ] || unfortified=(--suppress-tags hardening-no-fortify-functions)
lintian --pedantic -I -E --fail-on error,warning,info,pedantic,experimental "${unfortified[@]}" "$deb"
dpkg-deb -x "$deb" "$work/root"
dynamic=$(readelf -d "$work/root/usr/bin/handview")
if grep -q -e RUNPATH -e RPATH <<< "$dynamic"; then
    echo "the packaged binary carries a library search path"; exit 1
fi

# Started from the package's files, it shows its window and closes on request.
"$work/root/usr/bin/handview" &
viewer=$!
window=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$viewer" --name '.' | head -n 1)
[ -n "$window" ] || { echo "the packaged viewer showed no window"; kill "$viewer"; exit 1; }
kill -TERM "$viewer"
wait "$viewer" || true

# Another application id: the desktop entry and the metainfo follow it.
other=org.example.OtherHand
cmake -S "$source_dir" -B "$work/other" -DBUILD_TESTING=OFF -DHANDVIEW_APP_ID=$other >/dev/null
desktop-file-validate "$work/other/packaging/$other.desktop"
grep -qx "Icon=$other" "$work/other/packaging/$other.desktop"
grep -q "<id>$other</id>" "$work/other/packaging/$other.metainfo.xml"
grep -q "<launchable type=\"desktop-id\">$other.desktop</launchable>" "$work/other/packaging/$other.metainfo.xml"
grep -q "RENAME \"$other.png\"" "$work/other/cmake_install.cmake" || { echo "the icon does not follow the id"; exit 1; }
