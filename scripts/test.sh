#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole suite headless,
# on Xvfb with Mesa's software GL: once as built for use, and once with
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer. Warnings
# are errors in both.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
# The exported scene's clients, at the versions the lock file pins.
npm ci --prefix tests --no-audit --no-fund

run_suite() {
    local build=$1
    shift
    cmake -S . -B "$build" -DHANDVIEW_WERROR=ON -DBUILD_TESTING=ON "$@"
    cmake --build "$build" -j "$(nproc)"
    # One X server, one test at a time: the tests move focus and read the screen.
    xvfb-run -a -s '-screen 0 1280x1024x24' ctest --test-dir "$build" --output-on-failure
}

echo "== Static checks: clazy's level 0 and 1 over the product, and copies that slice"
# Every finding is a warning, and warnings are errors. Of level 2, the check
# that found a real fault here: a polymorphic class that can be copied.
checks=level0,level1,copyable-polymorphic
CLAZY_CHECKS=$checks cmake -S . -B build-clazy -DCMAKE_CXX_COMPILER=clazy -DCMAKE_BUILD_TYPE=Debug \
    -DHANDVIEW_WERROR=ON -DBUILD_TESTING=OFF -DHANDVIEW_BENCHMARK=OFF
CLAZY_CHECKS=$checks cmake --build build-clazy --target handview -j "$(nproc)"

echo "== The suite"
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo

echo "== The suite with sanitizers"
# The runtime of GCC 12 reads a dynamic TLS block as one from before glibc
# 2.25 when its address happens to fall on the old header's offset, and
# LeakSanitizer's tracer then dies now and then at the leak check, finding
# no leak ("Tracer caught signal 11"). Not intercepting __tls_get_addr
# avoids it.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export HANDVIEW_STORM_EVENTS=${HANDVIEW_STORM_EVENTS:-5000}
run_suite build-sanitize -DCMAKE_BUILD_TYPE=Debug -DHANDVIEW_SANITIZE=address,undefined
