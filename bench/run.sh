#!/usr/bin/env bash
# Builds in Release, measures the viewer against its baselines and writes
# the table into bench/RESULTS.md. Sections named (bench/run.sh screenshot
# sync ...: see handview_bench.cpp) run alone and their table is only
# printed: the table in bench/RESULTS.md is a whole run's.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
# The picture's floor is written with libpng; GNU time reads a picture's
# peak memory; gifsicle and img2webp make the animations' references.
ensure_packages "${BUILD_PACKAGES[@]}" xvfb xauth libxcb1-dev libpng-dev time gifsicle webp

build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DHANDVIEW_BENCHMARK=ON
cmake --build "$build" -j "$(nproc)" --target handview minimal_qt floor_qt floor_picture handview_no_sync \
    handview_bench

# The floors written apart from the project, built beside its tree.
cmake -S ../shared/floors -B ../floors-build -DCMAKE_BUILD_TYPE=Release
cmake --build ../floors-build -j "$(nproc)"

# A screen large enough for the biggest window measured.
screen='-screen 0 3840x2160x24'
if [ $# -gt 0 ]; then
    exec xvfb-run -a -s "$screen" "$build/bench/handview_bench" "$@"
fi
table=$(mktemp)
xvfb-run -a -s "$screen" "$build/bench/handview_bench" | tee "$table"

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
mesa=$(dpkg-query -W -f='${Version}' libgl1-mesa-dri 2>/dev/null || echo unknown)
{
    echo "<!-- measured -->"
    echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) cores ($cpu), Mesa $mesa,"
    echo "with \`bash bench/run.sh\`."
    echo
    cat "$table"
    echo "<!-- /measured -->"
} > "$table.md"
results=bench/RESULTS.md
if [ -f "$results" ] && grep -q '<!-- measured -->' "$results"; then
    awk -v table="$table.md" '
        /<!-- measured -->/ { while ((getline line < table) > 0) print line; skip = 1; next }
        /<!-- \/measured -->/ { skip = 0; next }
        !skip { print }' "$results" > "$results.new"
    mv "$results.new" "$results"
else
    { echo "# Benchmark results"; echo; cat "$table.md"; } > "$results"
fi
rm -f "$table" "$table.md"
echo "Written to $results"
