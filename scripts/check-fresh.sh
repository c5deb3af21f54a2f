#!/usr/bin/env bash
# Proves the README's two set-up commands on a bare Debian 12. In a minbase
# tree made by debootstrap (kept between runs), as containers start, it runs
# the viewer command against an X server of its own and checks that the
# window shows the hand, then the test command; then it installs the .deb
# that the tree built, starts the installed viewer, removes the package and
# checks that nothing it installed is left. Slow: it installs and builds
# everything. Needs root, for debootstrap, chroot and mounts.
set -euo pipefail
cd "$(dirname "$0")/.."
source_tree=$PWD
[ "$(id -u)" -eq 0 ] || { echo "check-fresh.sh needs root (debootstrap, chroot, mounts)" >&2; exit 1; }
. scripts/packages.sh
ensure_packages debootstrap xvfb xauth xdotool x11-apps

cache=${HANDVIEW_FRESH_CACHE:-/var/cache/handview-check-fresh}
logs="$cache/logs-$(date -u +%Y%m%dT%H%M%S)"
mkdir -p "$cache" "$logs"

# The Debian archive this machine's apt uses for bookworm.
archive() {
    local uri=""
    if compgen -G '/etc/apt/sources.list.d/*.sources' >/dev/null; then
        uri=$(awk 'BEGIN { RS = "" }
                   /(^|\n)Types:[^\n]*deb([ \t]|\n|$)/ && /(^|\n)Suites:([^\n]*[ \t])?bookworm([ \t]|\n|$)/ {
                       if (match($0, /URIs:[ \t]*[^ \t\n]+/)) {
                           u = substr($0, RSTART, RLENGTH); sub(/URIs:[ \t]*/, "", u); print u; exit
                       }
                   }' /etc/apt/sources.list.d/*.sources)
    fi
    if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
        uri=$(awk '$1 == "deb" { for (i = 2; i < NF; i++) if ($i ~ /:\/\// && $(i + 1) == "bookworm") { print $i; exit } }' \
                  /etc/apt/sources.list)
    fi
    echo "${uri:-http://deb.debian.org/debian}"
}

base="$cache/bookworm-minbase.tar"
if [ ! -f "$base" ]; then
    mirror=$(archive)
    echo "== Making a minbase Debian 12 tree from $mirror (kept in $cache)"
    rm -rf "$cache/tree"
    debootstrap --variant=minbase bookworm "$cache/tree" "$mirror" > "$logs/debootstrap.log" 2>&1
    tar -C "$cache/tree" -cf "$base.new" . && mv "$base.new" "$base"
    rm -rf "$cache/tree"
fi

root=$(mktemp -d /var/tmp/handview-fresh.XXXXXX)
display=""
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    for mount in dev/pts dev/shm tmp sys proc; do
        mountpoint -q "$root/$mount" && umount -l "$root/$mount"
    done
    # Never delete through a mount that is still there.
    if ! grep -q " $root/" /proc/mounts; then
        rm -rf "$root"
    fi
}
trap cleanup EXIT
tar -C "$root" -xf "$base"
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount -t tmpfs tmpfs "$root/tmp"
mkdir -p "$root/dev/shm" && mount -t tmpfs tmpfs "$root/dev/shm"
# Terminals, as every Debian machine has them (a test runs a picture on one).
mkdir -p "$root/dev/pts" && mount --bind /dev/pts "$root/dev/pts"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# And the certificate authorities this machine adds to Debian's own, as a
# container on its network is given them: a network that inspects TLS signs
# with one of them. Node.js reads them from the file the tree is told of;
# Debian's ca-certificates takes them in when the test command installs it.
extra_ca=()
if compgen -G '/usr/local/share/ca-certificates/*.crt' > /dev/null; then
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
    cat /usr/local/share/ca-certificates/*.crt > "$root/etc/ssl-added-authorities.pem"
    extra_ca=(NODE_EXTRA_CA_CERTS=/etc/ssl-added-authorities.pem)
fi
mkdir -p "$root/root/handview"
tar -C "$source_tree" --exclude=./.git --exclude='./build*' -cf - . | tar -C "$root/root/handview" -xf -

in_tree() {
    chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 "${extra_ca[@]}" "$@" < /dev/null
}

# X servers: the abstract sockets are shared with this machine, so numbers
# in use here stay off limits, for ours and for the tree's own.
in_use() { grep -o '@/tmp/.X11-unix/X[0-9]*' /proc/net/unix | sed 's/.*X//' | sort -un; }
for n in $(seq 40 99); do
    if [ ! -e "/tmp/.X$n-lock" ] && ! in_use | grep -qx "$n"; then display=$n; break; fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp > "$logs/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do in_use | grep -qx "$display" && break; sleep 0.1; done
for n in $(in_use); do echo 0 > "$root/tmp/.X$n-lock"; done
export DISPLAY=":$display"

# The window's picture: the marker's yellow at the centre, the mid-grey
# background in a corner, the lit palm below the marker.
be32() { od -An -tu1 -j "$2" -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }
pixel() { # an xwd dump of 32-bit pixels, x, y -> "r g b"
    local header colours line
    header=$(be32 "$1" 0); colours=$(be32 "$1" 76); line=$(be32 "$1" 48)
    od -An -tu1 -j $((header + colours * 12 + $3 * line + $2 * 4)) -N4 "$1" | awk '{ print $3, $2, $1 }'
}
shows_the_hand() {
    local shot="$logs/$2.xwd"
    xwd -id "$1" -silent > "$shot"
    read -r r g b < <(pixel "$shot" 237 234)
    [ "$r" -gt 230 ] && [ "$g" -gt 230 ] && [ "$b" -lt 40 ] || { echo "no marker at the centre ($r $g $b)"; return 1; }
    read -r r g b < <(pixel "$shot" 5 5)
    [ "$r" -ge 126 ] && [ "$r" -le 129 ] && [ "$g" -ge 126 ] && [ "$g" -le 129 ] || { echo "no background ($r $g $b)"; return 1; }
    read -r r g b < <(pixel "$shot" 180 300)
    if [ "$r" -ge 126 ] && [ "$r" -le 129 ] && [ "$b" -ge 126 ] && [ "$b" -le 129 ]; then
        echo "no palm ($r $g $b)"; return 1
    fi
    echo "the window shows the hand (see $shot)"
}
# Waits for a visible window of that title while the job runs.
wait_for_window() {
    local job=$1 title=$2 limit=$3 window=""
    for _ in $(seq "$limit"); do
        window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && { echo "$window"; return 0; }
        kill -0 "$job" 2>/dev/null || return 1
        sleep 1
    done
    return 1
}
close_window() {
    local pid
    pid=$(xdotool getwindowpid "$1")
    kill -TERM "$pid"
}

echo "== The viewer command: bash scripts/start.sh (log: $logs/viewer.log)"
in_tree DISPLAY=":$display" bash -c 'cd /root/handview && bash scripts/start.sh' > "$logs/viewer.log" 2>&1 &
viewer=$!
window=$(wait_for_window "$viewer" Hand 3600) || { tail -n 30 "$logs/viewer.log"; echo "the viewer did not show"; exit 1; }
sleep 1
shows_the_hand "$window" viewer
close_window "$window"
wait "$viewer" || true

echo "== The test command: bash scripts/test.sh (log: $logs/test.log)"
if ! in_tree bash -c 'cd /root/handview && bash scripts/test.sh' > "$logs/test.log" 2>&1; then
    tail -n 60 "$logs/test.log"; echo "the test command failed"; exit 1
fi
grep -E '^== |tests passed|tests failed|Total Test time' "$logs/test.log"

echo "== Installing the package with apt-get install ./handview_*.deb"
in_tree bash -c 'cd /root/handview/build && cpack -G DEB > /dev/null && dpkg-deb -c handview_*.deb > /root/packaged.txt &&
                 apt-get install -y ./handview_*.deb' > "$logs/install.log" 2>&1 ||
    { tail -n 30 "$logs/install.log"; echo "the package did not install"; exit 1; }
in_tree DISPLAY=":$display" /usr/bin/handview > "$logs/installed.log" 2>&1 &
installed=$!
window=$(wait_for_window "$installed" Hand 60) || { cat "$logs/installed.log"; echo "the installed viewer did not show"; exit 1; }
sleep 1
shows_the_hand "$window" installed
close_window "$window"
wait "$installed" || true

echo "== Removing the package"
in_tree apt-get purge -y handview > "$logs/remove.log" 2>&1
left=$(awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' "$root/root/packaged.txt" |
       while read -r file; do [ -e "$root$file" ] && echo "$file"; done || true)
[ -z "$left" ] || { echo "left behind: $left"; exit 1; }
if in_tree dpkg -s handview > /dev/null 2>&1; then echo "handview is still installed"; exit 1; fi
echo "nothing of the package is left"

echo "check-fresh: the viewer command, the test command, install, run and removal all passed"
