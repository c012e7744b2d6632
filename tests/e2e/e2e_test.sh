#!/bin/bash
# The whole program as a user meets it: the built program folder, copied as
# it is, started on a private X server and driven with xdotool. Start (the
# splash, then the main window), type "time" and press Enter, a second
# word, Back, Forward, File > Save through the real save dialog, Clear,
# move and size the window, close it, start again: the window comes back
# where it was left. Then a second copy beside it, each searching its own
# word. What the window shows is read from the probe plug-in's
# log, the result page file and the settings file.
#
# Usage: e2e_test.sh PROGRAM_FOLDER PROBE_PLUGIN_FOLDER
# SONORIX_SCREENSHOTS, when set, names a folder for screenshots of the steps.
set -euo pipefail
BUILT=$1
PROBE=$2
WORK=$(mktemp -d /tmp/sonorix-e2e-XXXXXX)
APP=""
FIRST_APP=""
OTHER_APP=""
XVFB=""
cleanup() {
    for program in "$APP" "$FIRST_APP" "$OTHER_APP"; do
        [ -n "$program" ] && kill -9 "$program" 2>/dev/null || true
    done
    [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
STARTED=$SECONDS

LOG=/dev/null
shot() {
    if [ -n "${SONORIX_SCREENSHOTS:-}" ]; then
        mkdir -p "$SONORIX_SCREENSHOTS"
        import -display "$DISPLAY" -window root "$SONORIX_SCREENSHOTS/$1.png" 2>/dev/null || true
    fi
}
fail() {
    echo "FAIL: $*" >&2
    echo "--- probe log:" >&2
    tail -n 40 "$LOG" >&2 || true
    shot failure
    exit 1
}

# A program folder of our own, and a user of our own: nothing of the
# machine's user is read or written.
. "$(dirname "$0")/../../scripts/private-session.sh"
private_program "$BUILT"
SETTINGS="$XDG_CONFIG_HOME/Bluefinch/Sonorix FREE.ini"

# The expected pages and counts, from the companion on the same dictionary.
"$PROG/sonorix-rhyme" --page "$WORK/time.html" time >"$WORK/time.txt"
"$PROG/sonorix-rhyme" --page "$WORK/cat.html" cat >"$WORK/cat.txt"
count() { sed -n '1s/^Rhymes for "[a-z]*": \([0-9]* words\? found\.\)$/\1/p' "$1"; }
TIME_FOUND=$(count "$WORK/time.txt")
CAT_FOUND=$(count "$WORK/cat.txt")
[ -n "$TIME_FOUND" ] && [ -n "$CAT_FOUND" ] || fail "the companion gave no counts"

# A private X server.
private_x_server || fail "no X server"
use_probe "$PROBE"

MARK=0
mark() { MARK=$(wc -l <"$LOG"); }
# Waits for a log line after the mark matching the extended regex $1.
wait_for() {
    local limit=${2:-20}
    for _ in $(seq $((limit * 20))); do
        tail -n +"$((MARK + 1))" "$LOG" | grep -qE "$1" && return 0
        sleep 0.05
    done
    fail "not seen within ${limit} s: $1"
}
# The last value logged for a key: "status 0", "word", "widget btnBack"...
last() { grep -E "^[0-9]+ $1( |$)" "$LOG" | tail -n 1 | cut -d' ' -f$(( $(echo "$1" | wc -w) + 2 ))-; }
click() {
    read -r x y w h <<<"$(last "widget $1")"
    [ -n "$h" ] || fail "no place for $1"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
same_page() { cmp -s "$PROG/SonorixFREE.html" "$1" || fail "the page file is not the page of $2"; }
search_for() {
    mark
    click txtWordToFind
    xdotool key ctrl+a
    xdotool type --delay 40 "$1"
    xdotool key Return
    wait_for "status 0 Rhyme search for \"$1\"$"
    wait_for "status 1 $2$"
    wait_for "loaded 1 file://$PROG/SonorixFREE.html"
}
# The program's visible main window. Windows that come and go meanwhile (the
# splash) may make a search fail: it is simply asked again.
main_window() {
    local found=""
    for _ in $(seq 100); do
        found=$(xdotool search --all --onlyvisible --pid "$APP" --name "^Sonorix FREE Edition$" 2>/dev/null |
                head -n 1 || true)
        [ -n "$found" ] && break
        sleep 0.1
    done
    [ -n "$found" ] || fail "no main window on the screen"
    echo "$found"
}
# Moves (and with $4 $5, sizes) the program's main window until the probe
# sees it there. Qt makes the main window's native window anew once the
# result view shows its first frame, so a window id found before then may be
# gone: it is looked up again until the move takes.
place_window() {
    local x=$1 y=$2 size=${4:+ $3 $4}
    for _ in $(seq 20); do
        local window
        window=$(main_window)
        if [ -n "$size" ]; then xdotool windowsize "$window" $size 2>/dev/null || true; fi
        xdotool windowmove "$window" "$x" "$y" 2>/dev/null || true
        for _ in $(seq 20); do
            tail -n +"$((MARK + 1))" "$LOG" | grep -qE "window $x $y${size}( |$)" && return 0
            sleep 0.05
        done
    done
    fail "the window did not go to $x $y$size"
}
start_program() {
    LOG="$WORK/probe-$1.log"
    : >"$LOG"
    MARK=0
    SONORIX_E2E_LOG="$LOG" "$PROG/sonorix" >"$WORK/sonorix-$1.out" 2>&1 &
    APP=$!
}
end_program() {
    for _ in $(seq 300); do kill -0 "$APP" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$APP" 2>/dev/null && fail "the program did not end when closed"
    local status=0
    wait "$APP" || status=$?
    APP=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# --- First start: the splash, then the main window.
start_program first
wait_for "shown sonorix::TfrmSplash [-0-9]+ [-0-9]+ 500 301$"
splash_windows=$(xdotool search --onlyvisible --pid "$APP" 2>/dev/null || true)
splash_seen=""
for window in $splash_windows; do
    geometry=$(xdotool getwindowgeometry "$window" 2>/dev/null || true)
    case "$geometry" in *"Geometry: 500x301"*) splash_seen=yes ;; esac
done
[ -n "$splash_seen" ] || fail "no 500 x 301 splash window on the screen"
shot 1-splash
wait_for "hidden sonorix::TfrmSplash" 10
wait_for "shown sonorix::TfrmMain" 20
splash_shown=$(grep -m1 "shown sonorix::TfrmSplash" "$LOG" | cut -d' ' -f1)
splash_hidden=$(grep -m1 "hidden sonorix::TfrmSplash" "$LOG" | cut -d' ' -f1)
main_shown=$(grep -m1 "shown sonorix::TfrmMain" "$LOG" | cut -d' ' -f1)
# 2000 ms on a coarse timer, which may fire up to 5 % early.
[ $((splash_hidden - splash_shown)) -ge 1850 ] || fail "the splash stayed only $((splash_hidden - splash_shown)) ms"
[ "$main_shown" -ge "$splash_hidden" ] || fail "the main window came before the splash went"
WINDOW=$(main_window)
wait_for "widget btnClear "

# --- Type "time", press Enter.
search_for time "$TIME_FOUND"
same_page "$WORK/time.html" time
shot 2-time
search_for cat "$CAT_FOUND"
same_page "$WORK/cat.html" cat

# --- Back and Forward replay the history.
mark
click btnBack
wait_for "status 0 Rhyme search for \"time\"$"
wait_for "status 1 $TIME_FOUND$"
wait_for "loaded 1 "
same_page "$WORK/time.html" "time, after Back"
mark
click btnForward
wait_for "status 0 Rhyme search for \"cat\"$"
wait_for "status 1 $CAT_FOUND$"
wait_for "loaded 1 "
same_page "$WORK/cat.html" "cat, after Forward"

# --- File > Save through the real save dialog.
mark
xdotool key ctrl+s
wait_for "shown [^ ]*FileDialog "
read -r x y w h <<<"$(grep -E "shown [^ ]*FileDialog " "$LOG" | tail -n 1 | cut -d' ' -f4-)"
xdotool mousemove $((x + w / 2)) $((y + 10))
sleep 0.3
shot 3-save-dialog
xdotool key ctrl+a
xdotool type --delay 20 "$WORK/saved.html"
xdotool key Return
wait_for "hidden [^ ]*FileDialog "
# The dialog is gone before the page is written: on a loaded machine that may
# take seconds.
for _ in $(seq 400); do [ -s "$WORK/saved.html" ] && break; sleep 0.05; done
cmp -s "$WORK/saved.html" "$WORK/cat.html" || fail "the saved file is not the page shown"

# --- Clear empties the status panels, the word box and the page.
mark
click btnClear
wait_for "status 0 $"
wait_for "word $"
wait_for "loaded 1 "
[ -z "$(last "status 1")" ] || fail "panel 1 still says: $(last "status 1")"
grep -q 'CLASS=' "$PROG/SonorixFREE.html" && fail "the page still lists words after Clear"

# --- Put the window somewhere, then close it with File > Exit's key.
mark
place_window 123 77 700 500
shot 4-moved
click txtWordToFind
xdotool key alt+F4
end_program
for value in "Main\\\\Form%20Maximized=0" "Main\\\\Left=123" "Main\\\\Top=77" "Main\\\\Width=700" \
             "Main\\\\Height=500" "DatabaseName=$PROG/Bd/SonorixFREE.fdb"; do
    grep -qxE "$value" "$SETTINGS" || fail "the settings file lacks $value: $(cat "$SETTINGS")"
done

# --- Start again: the window is back where it was left.
start_program second
wait_for "shown sonorix::TfrmMain" 30
wait_for "window 123 77 700 500$" 10
geometry=""
for _ in $(seq 20); do
    geometry=$(xdotool getwindowgeometry "$(main_window)" 2>/dev/null) && break
    sleep 0.1
done
echo "$geometry" | grep -q "Position: 123,77" || fail "the window is not back in place: $geometry"
echo "$geometry" | grep -q "Geometry: 700x500" || fail "the window is not its old size: $geometry"
shot 5-restored

# --- A second copy beside it on the same dictionary: neither waits for the
# other, and each shows its own results in a page of its own.
FIRST_APP=$APP
FIRST_LOG=$LOG
start_program other
wait_for "shown sonorix::TfrmMain" 30
mark
place_window 560 420
wait_for "widget btnClear [0-9]+ 4[0-9][0-9] "
OTHER_APP=$APP
OTHER_LOG=$LOG
mark
click txtWordToFind
xdotool key ctrl+a
xdotool type --delay 40 cat
xdotool key Return
wait_for "status 1 $CAT_FOUND$"
wait_for "loaded 1 file://$PROG/SonorixFREE-2.html"
APP=$FIRST_APP
LOG=$FIRST_LOG
search_for time "$TIME_FOUND"
shot 6-two-copies
same_page "$WORK/time.html" "time, in the first copy"
cmp -s "$PROG/SonorixFREE-2.html" "$WORK/cat.html" || fail "the second copy's page is not the page of cat"
grep -q "status 0 Rhyme search for \"time\"" "$OTHER_LOG" && fail "the second copy shows the first one's search"
APP=$OTHER_APP
LOG=$OTHER_LOG
click txtWordToFind
xdotool key alt+F4
end_program
[ -e "$PROG/SonorixFREE-2.html" ] && fail "the second copy left its page behind"
APP=$FIRST_APP
LOG=$FIRST_LOG

# File > Exit through the menu's access keys this time, once a click has
# made the window the active one.
click txtWordToFind
mark
xdotool key alt+f
wait_for "shown QMenu "
xdotool key x
end_program

# A normal run prints nothing. Only what this test's set-up causes may show:
# the engine's note that it runs without its sandbox (as root) and Qt's note
# of a missing runtime folder.
for out in "$WORK"/sonorix-*.out; do
    noise=$(grep -v -e '^Sandboxing disabled by user\.$' -e '^QStandardPaths: XDG_RUNTIME_DIR not set' "$out" || true)
    [ -z "$noise" ] || fail "the program wrote to its output ($(basename "$out")): $noise"
done
echo "PASS: end to end in $((SECONDS - STARTED)) s"
