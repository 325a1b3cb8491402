#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds everything and runs every test: the suite
# (the widget tests under xvfb-run with Mesa's software OpenGL), the screenshot check of
# the six surface kinds, and then the whole suite once more in a second tree built with
# AddressSanitizer and UndefinedBehaviorSanitizer. Needs no display. JOBS limits the
# parallel build jobs and tests (default: every core).
set -euo pipefail
cd "$(dirname "$0")"
. ./tools/jobs.sh
. ./tools/install-packages.sh
install_packages build-essential cmake qtbase5-dev libqt5opengl5-dev \
    libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri libbenchmark-dev libgtest-dev \
    xvfb xauth xfonts-base xdotool imagemagick
build=${BUILD_DIR:-build}
build=${build%/}
# Said explicitly: build-and-run.sh shares this tree and leaves the tests switched off.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESSALINE_BUILD_APP=ON -DTESSALINE_BUILD_TESTS=ON
cmake --build "$build" -j "$jobs"
LIBGL_ALWAYS_SOFTWARE=1 QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs"
./tools/screenshots.sh "$build/app/tessaline"
./tools/sanitizer-test.sh "$build-asan"
