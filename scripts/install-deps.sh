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
    libchm-dev nlohmann-json3-dev \
    lintian desktop-file-utils appstream librsvg2-bin bash-completion \
    xvfb xauth x11-utils xdotool imagemagick fonts-dejavu-core \
    scowl wordnet-base flite1-dev \
    hyperfine linux-perf strace gdb \
    g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine wine64
# The Firebird server program for the server tests, which run it themselves
# under a temporary folder. The package's own service must not start, now or
# at boot: while it installs, a policy-rc.d refuses every service start (one
# already there is set aside and put back), and the newly installed service
# is taken out of the boot sequence.
if ! dpkg-query -W -f='${Status}' firebird3.0-server 2>/dev/null | grep -q "ok installed"; then
    $SUDO sh -e -c '
        policy=/usr/sbin/policy-rc.d
        saved=$policy.sonorix-saved
        if [ -e $policy ]; then mv $policy $saved; fi
        trap "rm -f $policy; if [ -e $saved ]; then mv $saved $policy; fi" EXIT
        printf "#!/bin/sh\nexit 101\n" > $policy
        chmod 0755 $policy
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends firebird3.0-server
        update-rc.d firebird3.0 disable >/dev/null 2>&1 || true
        if command -v deb-systemd-helper >/dev/null; then
            deb-systemd-helper disable firebird3.0.service >/dev/null 2>&1 || true
        fi
    '
fi
# The help compiler, without the large source package it depends on.
sh "$(dirname "$0")/install-chmcmd.sh"
