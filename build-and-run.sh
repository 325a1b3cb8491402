#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")"
. ./tools/install-packages.sh
install_packages build-essential cmake qtbase5-dev libqt5opengl5-dev \
    libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri libbenchmark-dev
build=${BUILD_DIR:-build}
# The tests need more packages than the program; build-and-test.sh switches them on again.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESSALINE_BUILD_APP=ON -DTESSALINE_BUILD_TESTS=OFF
cmake --build "$build" -j "$(nproc)" --target tessaline
exec "$build/app/tessaline" "$@"
