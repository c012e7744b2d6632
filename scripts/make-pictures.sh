#!/bin/sh
# Redraws the pictures in assets/ (toolbar bitmaps, help book, program icon,
# splash). Builds scripts/make-pictures*.cpp against QtGui in a temporary
# folder, renders off screen, and packs the icon sizes into a Windows .ico
# with ImageMagick. Needs qt6-base-dev, fonts-dejavu-core and imagemagick.
set -e
here=$(cd "$(dirname "$0")" && pwd)
assets="$here/../assets"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O1 -Wall -Wextra -fPIC -I "$here/.." -o "$work/make-pictures" "$here/make-pictures.cpp" \
    "$here/make-pictures.icon.cpp" "$here/make-pictures.splash.cpp" \
    $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/make-pictures" "$assets"
convert "$assets/icons/sonorix-16.png" "$assets/icons/sonorix-32.png" "$assets/icons/sonorix-48.png" \
    "$assets/icons/sonorix-256.png" "$assets/icons/sonorix.ico"
echo "icons/sonorix.ico"
