#!/usr/bin/env bash
# Every command block of the README, and every example of the man page, run
# as a newcomer types them, each in a folder of its own, and what each makes
# checked by the tools that read its format; and every byte count that the
# README gives against the file the program writes now.
#
# A README block runs in a fresh clone's folder after the set-up: the
# program is build/handview, and the shell finds no handview command. Its
# files must go to the home folder (a scratch one), never into the clone.
# A man page example runs in a home folder of its own, with handview where
# the shell finds it, as once installed.
#
# The line before a README block may mark it, in an HTML comment that GitHub
# does not show: <!-- readme test: KIND, ... -->, where each KIND is
#   set-up   a set-up command, tried on a bare Debian 12 by
#            scripts/check-fresh.sh, which runs the suite itself;
#   minutes  too long for the suite;
#   network  needs the network, which the suite does not count on;
#   display  opens the window: run where there is a display (the suite's
#            Xvfb), closed with Ctrl+Q once it shows;
#   root     changes the system: run only as root, where the package
#            handview is not installed, so that the block leaves the
#            system as it found it.
# A block not run is still read by bash, and the scripts it names must exist.
set -uo pipefail

source_dir=$1
program=$2
build=$(dirname "$program")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The blocks, one file each: README fenced blocks as readme-N.sh with their
# mark in readme-N.mark; the man page's examples as man-N.sh, its roff
# escapes read as the page shows them.
mkdir "$work/blocks"
awk -v out="$work/blocks" '
    /^```/ && !inside { inside = 1; n++; file = sprintf("%s/readme-%02d.sh", out, n); printf "" > file
                        if (previous ~ /^<!-- readme test: .* -->$/) {
                            mark = previous; sub(/^<!-- readme test: /, "", mark); sub(/ -->$/, "", mark)
                            print mark > sprintf("%s/readme-%02d.mark", out, n)
                        }
                        next }
    /^```/ && inside { inside = 0; close(file); next }
    inside { print > file }
    { previous = $0 }
' "$source_dir/README.md"
# An indented block would be code the test never runs: every block is fenced.
indented=$(awk '/^```/ { fenced = !fenced } !fenced && previous == "" && /^    [^ -]/ { print NR": "$0 } { previous = $0 }' \
    "$source_dir/README.md")
[ -z "$indented" ] || fail "README blocks not fenced, which this test would not run: $indented"
awk -v out="$work/blocks" '
    /^\.SH / { examples = ($0 ~ /^\.SH EXAMPLES?$/) }
    examples && /^\.nf$/ { n++; file = sprintf("%s/man-%02d.sh", out, n); printf "" > file; inside = 1; next }
    examples && /^\.fi$/ { inside = 0; close(file); next }
    inside { gsub(/\\-/, "-"); gsub(/\\\(aq/, "\047"); print > file }
' "$source_dir/packaging/handview.1.in"
ls "$work/blocks"/readme-*.sh > /dev/null 2>&1 || fail "no command block found in the README"
ls "$work/blocks"/man-*.sh > /dev/null 2>&1 || fail "no example found in the man page"
if grep -l '\\' "$work/blocks"/man-*.sh; then
    fail "a roff escape this test does not read, in the man page's examples"
fi

# What a file named by a block must be, by its name: read by its format's
# own tools. A picture that --screenshot writes (line: the line that writes
# it) has the size asked for there, or the window's first one.
check_made() {
    local file=$1 line=$2 size asked=474x468
    case $file in
    *.png | *.gif | *.webp | *.jpg | *.jpeg)
        size=$(identify -format '%wx%h\n' "$file" 2> /dev/null | head -n 1)
        [ -n "$size" ] || { echo "not a picture"; return 1; }
        if [ -n "$line" ]; then
            [[ $line =~ --size\ ([0-9]+x[0-9]+) ]] && asked=${BASH_REMATCH[1]}
            [ "$size" = "$asked" ] || { echo "$size, not the $asked asked for"; return 1; }
        fi ;;
    *.mp4)
        [ "$(ffprobe -v error -select_streams v:0 -show_entries stream=codec_name -of csv=p=0 "$file")" = h264 ] ||
            { echo "not an H.264 video"; return 1; } ;;
    *.glb) [ "$(head -c 4 "$file")" = glTF ] || { echo "not a binary glTF"; return 1; } ;;
    *.gltf) jq -e '.asset.version == "2.0"' "$file" > /dev/null || { echo "not a glTF 2.0 scene"; return 1; } ;;
    *.json) if jq -e 'has("landmarks")' "$file" > /dev/null 2>&1; then
            jq -e '(.landmarks | length) == 21 and all(.landmarks[]; length == 3)
                   and (.coordinates == "world" or .coordinates == "picture")' "$file" > /dev/null ||
                { echo "not a landmarks file"; return 1; }
        else
            jq -e 'type == "object" and all(.[]; type == "number")' "$file" > /dev/null ||
                { echo "not a pose file"; return 1; }
        fi ;;
    *.bvh) assimp info "$file" 2> /dev/null | grep -q '^Animations: *1$' || { echo "no motion assimp reads"; return 1; } ;;
    *.obj | *.stl) assimp info "$file" > /dev/null 2>&1 || { echo "not read by assimp"; return 1; } ;;
    *.deb) [ "$(dpkg-deb --field "$file" Package)" = handview ] || { echo "not the package"; return 1; } ;;
    esac
}

# The files a block names, as the shell takes them from where the block
# ends: ~ is the home folder, %d or %03d a series' number.
check_files() {
    local block=$1 home=$2 at=$3 word name found file line why
    while read -r word; do
        name=${word/#\~/$home}
        [[ $name = /* ]] || name=$at/$name
        found=0
        line=$(grep -F -- "--screenshot $word" "$block" | head -n 1)
        for file in $(sed -E 's/%0?[0-9]*d/*/g' <<< "$name"); do
            [ -s "$file" ] || continue
            found=$((found + 1))
            why=$(check_made "$file" "$line") || fail "$(basename "$block"): $word: ${file#"$home"/}: $why"
        done
        [ "$found" -gt 0 ] || fail "$(basename "$block"): $word was not made"
    done < <(grep -oE '(~/|\./)?[A-Za-z0-9_./%-]*\.(png|gif|webp|jpe?g|glb|gltf|json|bvh|mp4|obj|stl|deb)\b' "$block" | sort -u)
}

# Runs one block with bash as a script stopped by its first failure, in a
# session of its own, and notes where it ends. A block that opens the window
# (windowed) must show it within two minutes, and is then closed with Ctrl+Q
# as a user closes it.
run_block() {
    local block=$1 home=$2 at=$3 windowed=$4 job window
    shift 4
    (cd "$at" && exec env HOME="$home" "$@" setsid bash -e -o pipefail -c \
        "$(cat "$block")"$'\n'"pwd > '$work/ended'") < /dev/null > "$block.log" 2>&1 &
    job=$!
    if [ -n "$windowed" ]; then
        for _ in $(seq 600); do
            window=$(xdotool search --onlyvisible --classname '^handview$' 2> /dev/null | head -n 1)
            [ -z "$window" ] || break
            kill -0 "$job" 2> /dev/null || break
            sleep 0.2
        done
        if [ -z "$window" ]; then
            echo "no window shown" >> "$block.log"
            kill -- -"$job" 2> /dev/null
            wait "$job"
            return 1
        fi
        xdotool windowfocus --sync "$window" key ctrl+q
        for _ in $(seq 600); do
            kill -0 "$job" 2> /dev/null || break
            sleep 0.1
        done
        if kill -0 "$job" 2> /dev/null; then
            echo "still open a minute after Ctrl+Q" >> "$block.log"
            kill -- -"$job"
        fi
    fi
    wait "$job"
}

# After the set-up the shell finds no handview: a README block that names it
# so fails here as it would there.
mkdir "$work/not-installed" "$work/installed"
printf '#!/bin/sh\necho "bash: handview: command not found" >&2\nexit 127\n' > "$work/not-installed/handview"
chmod +x "$work/not-installed/handview"
ln -s "$program" "$work/installed/handview"

set_ups=0
for block in "$work/blocks"/readme-*.sh; do
    name=$(basename "$block" .sh)
    mark=$(cat "$work/blocks/$name.mark" 2> /dev/null || true)
    windowed=""
    if [ -n "$mark" ]; then
        skip=""
        IFS=', ' read -r -a kinds <<< "$mark"
        for kind in "${kinds[@]}"; do
            case $kind in
            set-up)
                set_ups=$((set_ups + 1))
                grep -qF -- "$(cat "$block")" "$source_dir/scripts/check-fresh.sh" ||
                    fail "$name: a set-up command that scripts/check-fresh.sh does not try"
                skip+=" set-up, tried by scripts/check-fresh.sh;" ;;
            minutes) skip+=" takes minutes;" ;;
            network) skip+=" needs the network;" ;;
            display)
                windowed=yes
                [ -n "${DISPLAY:-}" ] || skip+=" needs a display;" ;;
            root)
                if [ "$(id -u)" -ne 0 ]; then
                    skip+=" needs root;"
                elif dpkg-query -W -f='${Status}' handview 2> /dev/null | grep -q 'install ok installed'; then
                    skip+=" would remove the handview installed here;"
                fi ;;
            *)
                fail "$name: unknown mark '$kind'"
                skip+=" unknown mark '$kind';" ;;
            esac
        done
        if [ -n "$skip" ]; then
            bash -n "$block" || fail "$name: bash cannot read it"
            for script in $(grep -oE '[A-Za-z0-9_./-]+\.sh' "$block"); do
                [ -f "$source_dir/$script" ] || fail "$name: $script is not in the repository"
            done
            echo "not run: $name ($mark):$skip $(tr '\n' ';' < "$block")"
            continue
        fi
    fi
    home=$work/$name/home
    clone=$work/$name/clone
    mkdir -p "$home" "$clone"
    ln -s "$build" "$clone/build"
    rm -f "$work/ended"
    if ! run_block "$block" "$home" "$clone" "$windowed" PATH="$work/not-installed:$PATH"; then
        fail "$name does not run: $(tr '\n' ';' < "$block")"
        sed 's/^/    /' "$block.log"
        continue
    fi
    check_files "$block" "$home" "$(cat "$work/ended")"
    left=$(ls -A "$clone")
    [ "$left" = build ] || fail "$name writes into the clone: $(tr '\n' ' ' <<< "$left")"
    echo "ran: $name: $(tr '\n' ';' < "$block")"
done

[ "$set_ups" -eq 2 ] || fail "the README gives $set_ups set-up commands, not two"

for block in "$work/blocks"/man-*.sh; do
    name=$(basename "$block" .sh)
    home=$work/$name
    mkdir -p "$home"
    rm -f "$work/ended"
    if ! run_block "$block" "$home" "$home" "" PATH="$work/installed:$PATH"; then
        fail "$name does not run: $(tr '\n' ';' < "$block")"
        sed 's/^/    /' "$block.log"
        continue
    fi
    check_files "$block" "$home" "$(cat "$work/ended")"
    echo "ran: $name: $(tr '\n' ';' < "$block")"
done

# Every file size the README gives, to the tenth of a kilobyte, against the
# files the program writes now.
figures=$work/figures
mkdir "$figures"
(cd "$figures" && "$program" --screenshot cycle.gif --cycle && "$program" --screenshot cycle.webp --cycle &&
    "$program" --screenshot cycle%02d.png --cycle && "$program" --export hand.gltf &&
    "$program" --export hand.glb && "$program" --export rigged.gltf --rig && "$program" --export rigged.glb --rig) ||
    fail "the files of the README's figures were not written"
kilobytes() { cat "$@" | wc -c | awk '{ printf "%.1f", $1 / 1000 }'; }
text=$(tr -s '\n ' '  ' < "$source_dir/README.md")
checked=0
figure() { # the words after the figure, the files it counts
    local words=$1 said made
    shift
    said=$(grep -oE "[0-9]+\.[0-9] KB as $words" <<< "$text" | cut -d' ' -f1)
    made=$(kilobytes "$@")
    checked=$((checked + 1))
    [ "$said" = "$made" ] || fail "the README says ${said:-nothing} KB as $words; the program writes $made KB"
}
figure 'GIF' "$figures/cycle.gif"
figure 'WebP' "$figures/cycle.webp"
figure '16 PNG files' "$figures"/cycle??.png
figure '`\.gltf`' "$figures/hand.gltf"
figure '`\.glb`' "$figures/hand.glb"
figure 'a rigged `\.gltf`' "$figures/rigged.gltf"
figure 'a rigged `\.glb`' "$figures/rigged.glb"
[ "$(ls "$figures"/cycle??.png | wc -l)" -eq 16 ] || fail "the cycle is not 16 PNG files"
# The colours of the open hand and the fist, plain and smoothed (4 samples,
# as many as Mesa's software GL takes), as the GIF's palettes hold them.
colours=""
for options in "" "--key-frame 8" "--samples 4" "--key-frame 8 --samples 4"; do
    # The options as words of their own.
    "$program" --screenshot "$figures/colours.png" $options || fail "no picture with $options"
    colours+="$(identify -format %k "$figures/colours.png") "
done
said=$(grep -oE "\\([0-9]+ colours in the open hand, [0-9]+ in the fist, [0-9]+ and [0-9]+ smoothed\\)" <<< "$text" |
    grep -oE '[0-9]+' | tr '\n' ' ')
[ "$said" = "$colours" ] || fail "the README gives the pictures' colours as ${said:-nothing}; they have $colours"
# Files' sizes are given in kilobytes; the memory a run needs, in MiB, is
# what was measured, as the timings are.
counts=$(grep -oE '[0-9]+(\.[0-9]+)? ?[kK]B\b' <<< "$text" | wc -l)
[ "$counts" -eq "$checked" ] || fail "the README gives $counts file sizes, and this test checks $checked"

if [ "$failures" -gt 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "every block ran and made what it says; every figure is what the program writes"
