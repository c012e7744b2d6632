#!/bin/sh
# Installs every dependency, builds the program folder build/release/sonorix
# with the bundled dictionary, and starts Sonorix.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)"
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
exec build/release/sonorix/sonorix
