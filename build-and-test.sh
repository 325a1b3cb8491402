#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds everything and runs every test.
# The widget tests need an X server: ctest runs under xvfb-run with Mesa's software OpenGL.
set -euo pipefail
cd "$(dirname "$0")"
. ./tools/install-packages.sh
install_packages build-essential cmake pkg-config qtbase5-dev libqt5opengl5-dev \
    libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri libgtest-dev libgmock-dev \
    xvfb xauth xfonts-base
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"
export LIBGL_ALWAYS_SOFTWARE=1 QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
