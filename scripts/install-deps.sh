#!/bin/sh
# Installs every Debian package the build, the program and the tests need.
# Works as root or as a normal user with sudo.
set -e
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
    build-essential cmake ninja-build pkg-config git ca-certificates \
    libgtest-dev libgmock-dev libbenchmark-dev \
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webengine-dev-tools \
    libqt6webenginecore6-bin libqt6svg6 qt6-qpa-plugins libgl1-mesa-dri libglx-mesa0 \
    firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils \
    libchm-dev \
    xvfb xauth x11-utils xdotool imagemagick fonts-dejavu-core \
    scowl wordnet-base \
    g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine wine64
# The help compiler, without the large source package it depends on.
sh "$(dirname "$0")/install-chmcmd.sh"
