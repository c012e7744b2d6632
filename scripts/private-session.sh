# Sourced by the end-to-end test and the window-start benchmark: a private
# copy of a built program folder with a user of its own under $WORK, a
# private X server, and the probe plug-in. Nothing of the machine's user is
# read or written.

# private_program BUILT_FOLDER: copies the program folder to $WORK/program
# (sets PROG) and points HOME and the XDG folders into $WORK.
private_program() {
    PROG="$WORK/program"
    cp -r "$1/." "$PROG"
    rm -f "$PROG"/SonorixFREE*.html "$PROG"/*.lock
    export HOME="$WORK/home"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
    export XDG_RUNTIME_DIR="$WORK/runtime"
    mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
    unset FIREBIRD FIREBIRD_LOCK
}

# private_x_server: starts Xvfb on a free display (sets XVFB and DISPLAY);
# fails when no display came up within 5 s.
private_x_server() {
    Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$WORK/display" 2>"$WORK/xvfb.log" &
    XVFB=$!
    for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
    [ -s "$WORK/display" ] || return 1
    export DISPLAY=":$(cat "$WORK/display")"
}

# use_probe PROBE_PLUGIN_FOLDER: the program loads the probe plug-in, which
# logs what the window shows.
use_probe() {
    export QT_QPA_PLATFORM=xcb QTWEBENGINE_DISABLE_SANDBOX=1
    export QT_QPA_GENERIC_PLUGINS=sonorixprobe QT_PLUGIN_PATH="$1"
}
