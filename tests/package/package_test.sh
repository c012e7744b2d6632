#!/bin/sh
# The installed program and its Debian package: `cmake --install` into a
# temporary DESTDIR and the package made by CPack hold every file where the
# programs look for it; sonorix-rhyme and the desktop program start from the
# installed tree, also for a normal user who cannot write a thing in it. The
# distribution's validators (desktop-file-validate, appstreamcli, lintian)
# accept the tree and the package.
#
# Usage: package_test.sh BUILD_DIR
set -eu
# As a packager installs: folders the installer creates follow the umask.
umask 022
BUILD=$1
WORK=$(mktemp -d /tmp/sonorix-package-XXXXXX)
mkdir -p "$WORK/root-home"   # root's own home for the runs below: its real cache stays untouched
chmod 755 "$WORK"
USER_NAME=""
WINDOW=""
cleanup() {
    [ -n "$WINDOW" ] && kill -9 "$WINDOW" 2>/dev/null || true
    if [ -n "$USER_NAME" ]; then
        # The user goes once its last process (a page renderer) has ended.
        for _ in $(seq 50); do
            userdel "$USER_NAME" >/dev/null 2>&1 && break
            sleep 0.1
        done
    fi
    chmod -R u+w "$WORK" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Engine and settings of the child come from nothing of the caller's.
unset FIREBIRD FIREBIRD_LOCK

ROOT="$WORK/root"
DESTDIR="$ROOT" cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" 2>&1 ||
    { cat "$WORK/install.log"; fail "cmake --install"; }
LIB="$ROOT/usr/lib/sonorix"

# Every file in its place.
for file in usr/lib/sonorix/sonorix usr/lib/sonorix/sonorix-rhyme usr/lib/sonorix/SonorixFREE.css \
            usr/lib/sonorix/noresult.html usr/lib/sonorix/sonorix.chm \
            usr/lib/sonorix/Bd/SonorixFREE.fdb usr/share/applications/sonorix.desktop \
            usr/share/metainfo/com.bluefinch_sonorix.sonorix.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/sonorix.svg \
            usr/share/man/man1/sonorix.1.gz usr/share/man/man1/sonorix-rhyme.1.gz \
            usr/share/bash-completion/completions/sonorix-rhyme \
            usr/share/doc/sonorix/copyright usr/share/doc/sonorix/changelog.gz; do
    [ -f "$ROOT/$file" ] || fail "$file is not installed"
done
for program in sonorix sonorix-rhyme; do
    [ "$(readlink "$ROOT/usr/bin/$program")" = "../lib/sonorix/$program" ] ||
        fail "usr/bin/$program is not a link to ../lib/sonorix/$program"
done
[ "$(stat -c %a "$LIB/Bd/SonorixFREE.fdb")" = 644 ] || fail "the dictionary is not readable by all"
for size in 16 32 48 64 128 256; do
    icon="$ROOT/usr/share/icons/hicolor/${size}x${size}/apps/sonorix.png"
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    # The PNG header's width, bytes 16-19, big-endian.
    width=$(od -An -tu1 -j16 -N4 "$icon" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
    [ "$width" = "$size" ] || fail "the ${size}x${size} icon is $width pixels wide"
done
desktop="$ROOT/usr/share/applications/sonorix.desktop"
for line in "[Desktop Entry]" "Type=Application" "Exec=sonorix" "Icon=sonorix" \
            "Categories=Office;Dictionary;" "Keywords=rhyme;poetry;lyrics;"; do
    grep -qxF "$line" "$desktop" || fail "the desktop entry lacks $line"
done
# The validators a distribution runs; each must be installed and content.
for tool in desktop-file-validate appstreamcli lintian rsvg-convert; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done
echo "desktop-file-validate:"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
echo "appstreamcli validate-tree --no-net --pedantic:"
appstreamcli validate-tree --no-net --pedantic "$ROOT" || fail "appstreamcli rejects the metainfo"
# The scalable icon draws, at the size of the largest picture.
rsvg-convert -w 256 -h 256 "$ROOT/usr/share/icons/hicolor/scalable/apps/sonorix.svg" -o "$WORK/icon.png" ||
    fail "the scalable icon does not draw"
width=$(od -An -tu1 -j16 -N4 "$WORK/icon.png" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
[ "$width" = 256 ] || fail "the scalable icon drew $width pixels wide"
# Bash completes the companion's options, abbreviations included.
completion=$(bash -c '
    . /usr/share/bash-completion/bash_completion
    . "$1"
    COMP_LINE="sonorix-rhyme --ne"; COMP_POINT=${#COMP_LINE}
    COMP_WORDS=(sonorix-rhyme --ne); COMP_CWORD=1
    _sonorix_rhyme sonorix-rhyme --ne sonorix-rhyme
    printf "%s\n" "${COMPREPLY[@]}"' sh "$ROOT/usr/share/bash-completion/completions/sonorix-rhyme")
[ "$completion" = "--near" ] || fail "bash completes --ne to: $completion"

# The companion through its link finds the dictionary beside the real file.
expected=$(HOME="$WORK/root-home" "$BUILD/sonorix/sonorix-rhyme" time | head -1)
case "$expected" in 'Rhymes for "time": '*' words found.') ;; *) fail "the built companion says: $expected" ;; esac
got=$(HOME="$WORK/root-home" "$ROOT/usr/bin/sonorix-rhyme" time | head -1) || fail "installed sonorix-rhyme failed"
[ "$got" = "$expected" ] || fail "installed sonorix-rhyme says: $got"

# Installed for every user: nothing in it writable, and a normal user.
chmod -R a-w "$ROOT/usr"
HOME_DIR="$WORK/home"
mkdir -p "$HOME_DIR"
if [ "$(id -u)" -eq 0 ]; then
    USER_NAME="sonorixp$$"
    useradd --system --no-create-home --home-dir "$HOME_DIR" --shell /usr/sbin/nologin "$USER_NAME"
    chown "$USER_NAME:" "$HOME_DIR"
    AS_USER="setpriv --reuid=$(id -u "$USER_NAME") --regid=$(id -g "$USER_NAME") --clear-groups --"
else
    AS_USER=""
fi
# Runs VARIABLE=value... COMMAND... as that user, in a clean environment.
as_user() {
    $AS_USER env -i PATH="$PATH" HOME="$HOME_DIR" LANG=C.UTF-8 "$@"
}
before=$(md5sum < "$LIB/Bd/SonorixFREE.fdb")
got=$(as_user "$ROOT/usr/bin/sonorix-rhyme" time 2>&1 | head -1)
[ "$got" = "$expected" ] || fail "a normal user's sonorix-rhyme says: $got"
DATA="$HOME_DIR/.local/share/Bluefinch/Sonorix FREE"
ls "$DATA"/Bd/SonorixFREE-*.fdb >/dev/null 2>&1 || fail "no copy of the dictionary in $DATA"
[ "$(md5sum < "$LIB/Bd/SonorixFREE.fdb")" = "$before" ] || fail "the installed dictionary was changed"

# The desktop program starts from the installed tree: it opens the
# installed dictionary (its location is stored), and puts the style sheet
# for its pages into the user's data folder.
# Not through as_user: $! must be the program itself (setpriv and env
# replace themselves with it), not a shell around it.
$AS_USER env -i PATH="$PATH" HOME="$HOME_DIR" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
    QTWEBENGINE_DISABLE_SANDBOX=1 "$ROOT/usr/bin/sonorix" >"$WORK/sonorix.log" 2>&1 &
WINDOW=$!
SETTINGS="$HOME_DIR/.config/Bluefinch/Sonorix FREE.ini"
opened=""
for _ in $(seq 1 300); do
    if grep -qF "DatabaseName=/usr" "$SETTINGS" 2>/dev/null || grep -qF "DatabaseName=$LIB" "$SETTINGS" 2>/dev/null; then
        opened=yes
        break
    fi
    kill -0 "$WINDOW" 2>/dev/null || break
    sleep 0.1
done
# Asked to end as the session would: it closes in good order.
kill "$WINDOW" 2>/dev/null || true
for _ in $(seq 100); do kill -0 "$WINDOW" 2>/dev/null || break; sleep 0.1; done
kill -0 "$WINDOW" 2>/dev/null && fail "the installed desktop program did not end when asked"
wait "$WINDOW" 2>/dev/null || true
WINDOW=""
[ -n "$opened" ] || { cat "$WORK/sonorix.log" "$SETTINGS" 2>/dev/null || true; fail "the installed desktop program did not open its dictionary"; }
grep -qxF "DatabaseName=$LIB/Bd/SonorixFREE.fdb" "$SETTINGS" || fail "stored: $(grep DatabaseName "$SETTINGS")"
cmp -s "$DATA/SonorixFREE.css" "$LIB/SonorixFREE.css" || fail "no style sheet beside the user's result page"
[ "$(md5sum < "$LIB/Bd/SonorixFREE.fdb")" = "$before" ] || fail "the installed dictionary was changed"

# The Debian package: the same tree, its dependencies, and it runs.
cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK/package" >"$WORK/cpack.log" 2>&1 ||
    { cat "$WORK/cpack.log"; fail "cpack"; }
deb=$(ls "$WORK"/package/sonorix_*.deb)
dpkg-deb -c "$deb" >"$WORK/contents"
for file in ./usr/bin/sonorix ./usr/bin/sonorix-rhyme ./usr/lib/sonorix/sonorix \
            ./usr/lib/sonorix/Bd/SonorixFREE.fdb ./usr/lib/sonorix/sonorix.chm \
            ./usr/share/applications/sonorix.desktop ./usr/share/icons/hicolor/48x48/apps/sonorix.png; do
    grep -qF " $file" "$WORK/contents" || fail "the package lacks $file"
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in firebird3.0-server-core libfbclient2 libqt6webenginewidgets6 libflite1; do
    echo "$depends" | grep -q "$package" || fail "the package does not depend on $package: $depends"
done
# Debian's own checks of the package: no error, no warning.
echo "lintian --fail-on error,warning:"
lintian_failed=""
lintian --fail-on error,warning "$deb" >"$WORK/lintian.log" 2>&1 || lintian_failed=yes
grep -v "^running with root privileges" "$WORK/lintian.log" || true
[ -z "$lintian_failed" ] || fail "lintian reports errors or warnings"
dpkg-deb -x "$deb" "$WORK/unpacked"
got=$(HOME="$WORK/root-home" "$WORK/unpacked/usr/bin/sonorix-rhyme" time | head -1)
[ "$got" = "$expected" ] || fail "sonorix-rhyme from the package says: $got"
echo "PASS: installed tree, normal user, desktop program and $(basename "$deb")"
