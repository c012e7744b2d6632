#!/bin/sh
# Installs chmcmd, the CHM compiler that builds the help file, as
# /usr/local/bin/chmcmd. Debian ships it in fp-utils-3.2.2, whose package
# depends on the 211 MB Free Pascal source tree; chmcmd itself links only
# libc, so we fetch that one package, unpack it and keep the one binary.
# Works as root or as a normal user with sudo; does nothing when a chmcmd
# is already on the PATH.
set -e
if command -v chmcmd >/dev/null 2>&1 || command -v chmcmd-3.2.2 >/dev/null 2>&1; then
    exit 0
fi
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# apt's download user must be able to write here when we run as root.
chmod 0777 "$work"
cd "$work"
apt-get download fp-utils-3.2.2
dpkg -x fp-utils-3.2.2_*.deb unpacked
$SUDO install -m 0755 unpacked/usr/bin/chmcmd-3.2.2 /usr/local/bin/chmcmd
/usr/local/bin/chmcmd --help 2>&1 | grep -q "CHM compiler" || {
    echo "install-chmcmd: /usr/local/bin/chmcmd does not run" >&2
    exit 1
}
