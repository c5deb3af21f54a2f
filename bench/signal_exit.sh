#!/usr/bin/env bash
# From a signal sent from outside to the program's end, in each phase of a
# GIF and a WebP series: the median and the largest of RUNS runs, in ms.
# bench/signal_exit.sh [HANDVIEW [PRELOADS [RUNS]]]: the program (default
# build/handview) and the folder of the tests' stand-ins (default
# build/tests), which count the frames read and stick inside the driver.
# A program still running 3 s after the signal is killed and shows as
# "never".
set -uo pipefail
program=${1:-build/handview}
preloads=${2:-build/tests}
runs=${3:-11}
notes=$(mktemp -d)
trap 'rm -rf "$notes"' EXIT
frames() { stat -c %s "$notes/read" 2>/dev/null || echo 0; }

# Prints the milliseconds from the signal to the end, or "never".
once() {
    local file=$1 signal=$2 when=$3 preload=$preloads/libhandview_signal_part_way.so
    [ "$when" = stuck ] && preload="$preload $preloads/libhandview_stuck_in_driver.so"
    rm -rf "$notes"/*
    set -m
    HANDVIEW_FRAMES_READ=$notes/read HANDVIEW_STUCK=$notes/stuck LD_PRELOAD=$preload \
        "$program" --screenshot "$notes/$file" --yaw 0:360:0.25 2> /dev/null &
    local p=$! l=0 c
    case $when in
        start) ;;
        first) while [ "$(frames)" = 0 ]; do sleep 0.005; done ;;
        held) while c=$(frames); [ "$c" = 0 ] || [ "$c" != "$l" ]; do l=$c; sleep 0.2; done ;;
        late) sleep 3 ;;
        stuck) while [ ! -e "$notes/stuck" ]; do sleep 0.01; done ;;
    esac
    local t
    t=$(date +%s%N)
    kill "-$signal" "$p"
    (sleep 3; kill -KILL "$p" 2> /dev/null) &
    local w=$!
    wait "$p"
    local s=$? e=$((($(date +%s%N) - t) / 1000000))
    kill -- "-$w" 2> /dev/null
    wait "$w" 2> /dev/null
    set +m
    [ "$s" = 137 ] && echo never || echo "$e"
}

echo "| phase | signal | median | largest |"
echo "|---|---|---|---|"
for row in "turn.gif INT start before the first frame" "turn.gif INT first after the first frame" \
    "turn.gif INT held as the frames held are coded" "turn.gif TERM late late (3 s in)" \
    "turn.webp INT start before the first frame" "turn.webp INT first after the first frame" \
    "turn.webp TERM late late (3 s in)" "turn.gif TERM stuck stuck inside the GL driver"; do
    read -r file signal when phase <<< "$row"
    figures=$(for _ in $(seq "$runs"); do once "$file" "$signal" "$when" 2> /dev/null; done | sort -n)
    never=$(grep -c never <<< "$figures")
    median=$(sed -n "$(((runs + 1) / 2))p" <<< "$figures")
    largest=$(tail -1 <<< "$figures")
    [ "$never" -gt 0 ] && largest="never ($never of $runs)"
    [ "$median" = never ] || median="$median ms"
    [[ "$largest" = never* ]] || largest="$largest ms"
    echo "| ${file##*.}, $phase | SIG$signal | $median | $largest |"
done
