#!/usr/bin/env bash
# Builds a second tree with AddressSanitizer and UndefinedBehaviorSanitizer and runs the
# whole suite there. Any sanitizer report fails the run, also one from a process that a
# test starts (the program itself): every report goes to a file of its own, and the run
# fails if one was written. Expects the packages of build-and-test.sh.
#   [JOBS=N] tools/sanitizer-test.sh [BUILD_DIR]   (default: build-asan, JOBS=$(nproc))
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-asan}
. ./tools/jobs.sh

# -O1 with frame pointers, as AddressSanitizer advises: several times faster than -O0, and
# the reports still show every frame.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTESSALINE_BUILD_APP=ON -DTESSALINE_BUILD_TESTS=ON \
    -DCMAKE_CXX_FLAGS_DEBUG="-g -O1 -fno-omit-frame-pointer" \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
cmake --build "$build" -j "$jobs"

reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
export ASAN_OPTIONS="log_path=$reports/report:detect_leaks=1:verify_asan_link_order=0"
export UBSAN_OPTIONS="log_path=$reports/report:print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export LIBGL_ALWAYS_SOFTWARE=1 QT_QPA_PLATFORM=xcb

# Mesa unloads its driver when a program closes its display, and the driver's statics go
# with it: blocks that only they still point to would look leaked at exit. Loaded up
# front, the driver stays.
preload=()
for driver in /usr/lib/*/dri/swrast_dri.so; do
    [ -e "$driver" ] && preload=(env "LD_PRELOAD=$driver")
done

status=0
xvfb-run -a -s "-screen 0 1280x1024x24" "${preload[@]}" \
    ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs" || status=$?

if compgen -G "$reports/report*" >/dev/null; then
    echo "Sanitizer reports:" >&2
    cat "$reports"/report* >&2
    status=1
fi
exit "$status"
