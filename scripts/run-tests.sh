#!/bin/sh
# Installs every dependency, builds everything and runs the whole test suite
# twice under a virtual display: under the address and undefined-behaviour
# sanitizers, then in the release build.
set -u
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh || exit 1

jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release || exit 1
cmake --build --preset release -j "$jobs" || exit 1
cmake --preset asan || exit 1
cmake --build --preset asan -j "$jobs" || exit 1

# Qt WebEngine refuses to start as root unless its sandbox is off.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi

status=0
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset asan || status=1
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset release || status=1
exit $status
