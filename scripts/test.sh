#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and
# runs the whole suite headless, on Xvfb with Mesa's software GL.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

build=build
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHANDVIEW_WERROR=ON
cmake --build "$build" -j "$(nproc)"
# One X server, one test at a time: the tests move focus and read the screen.
xvfb-run -a -s '-screen 0 1280x1024x24' ctest --test-dir "$build" --output-on-failure
