#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds the program and starts it. JOBS limits the
# build's parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")"
# The window needs a desktop session: without one Qt aborts only after the whole build.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<'MESSAGE'
Tessaline is a desktop program: it needs a desktop session with OpenGL, and neither
DISPLAY nor WAYLAND_DISPLAY is set here. Without one you can
  run it on a virtual X server, where no one sees its window (needs the package xvfb):
      xvfb-run -a ./build-and-run.sh
  build it and run every test, each on a virtual X server of its own:
      ./build-and-test.sh
  or only build it (with the packages that this script installs):
      cmake -S . -B build -DTESSALINE_BUILD_TESTS=OFF && cmake --build build --target tessaline
MESSAGE
    exit 1
fi
. ./tools/jobs.sh
. ./tools/install-packages.sh
install_packages build-essential cmake qtbase5-dev libqt5opengl5-dev \
    libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri libbenchmark-dev
build=${BUILD_DIR:-build}
# The tests need more packages than the program; build-and-test.sh switches them on again.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESSALINE_BUILD_APP=ON -DTESSALINE_BUILD_TESTS=OFF
cmake --build "$build" -j "$jobs" --target tessaline
exec "$build/app/tessaline" "$@"
