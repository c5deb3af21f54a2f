#!/usr/bin/env bash
# Builds in Release, measures the viewer against its baselines and writes
# the table into bench/RESULTS.md.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" xvfb xauth libxcb1-dev

build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DHANDVIEW_BENCHMARK=ON
cmake --build "$build" -j "$(nproc)" --target handview minimal_qt floor_qt handview_bench

table=$(mktemp)
# A screen large enough for the biggest window measured.
xvfb-run -a -s '-screen 0 3840x2160x24' "$build/bench/handview_bench" | tee "$table"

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
