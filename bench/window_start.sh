#!/bin/bash
# The window's start as a user meets it, several times: the real program on
# a private X server, timed by the end-to-end probe plug-in (milliseconds
# since Qt loaded it). For each start: when the splash closed, when the main
# window first painted, the gap between them, and after ten searches typed
# into the word box the memory of the program with its page renderer's
# processes (PSS, from /proc/<pid>/smaps_rollup), and of it the part in
# memory of their own (anonymous and shared memory): the rest is pages of
# the libraries, shared with every other process that maps them, so it
# falls when other programs of the web engine run on the machine. Also what
# the program wrote to standard error. Prints each start and the medians.
#
# Usage: bench/window_start.sh PROGRAM_FOLDER PROBE_PLUGIN_FOLDER [STARTS]
#   e.g. bench/window_start.sh build/release/sonorix build/release/tests/e2e/plugins 5
set -euo pipefail
BUILT=$(cd "$1" && pwd)
PROBE=$(cd "$2" && pwd)
STARTS=${3:-5}
WORK=$(mktemp -d /tmp/sonorix-window-start-XXXXXX)
APP=""
XVFB=""
cleanup() {
    [ -n "$APP" ] && kill -9 "$APP" 2>/dev/null || true
    [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null || true
    [ -n "${SONORIX_KEEP:-}" ] || rm -rf "$WORK"
}
trap cleanup EXIT

. "$(dirname "$0")/../scripts/private-session.sh"
private_program "$BUILT"
private_x_server
use_probe "$PROBE"

WORDS=(time love fire cat orange water night heart day light)

# The value of the first log line matching the extended regex $1 (its ms).
first_ms() { grep -E "^[0-9]+ $1" "$LOG" | head -n 1 | cut -d' ' -f1; }
wait_for() {
    for _ in $(seq 400); do
        grep -qE "$1" "$LOG" && return 0
        sleep 0.05
    done
    echo "not seen: $1" >&2
    exit 1
}
tree_pss_kb() {
    local pids="$1" all="$1" next
    while [ -n "$pids" ]; do
        next=$(for p in $pids; do pgrep -P "$p" || true; done)
        all="$all $next"
        pids=$next
    done
    local total=0 own=0 kb ownkb
    for p in $all; do
        read -r kb ownkb < <(awk '/^Pss:/ {t = $2} /^Pss_(Anon|Shmem):/ {o += $2} END {print t + 0, o + 0}' \
            "/proc/$p/smaps_rollup" 2>/dev/null || echo 0 0)
        total=$((total + ${kb:-0}))
        own=$((own + ${ownkb:-0}))
        if [ -n "${SONORIX_PSS_DETAIL:-}" ]; then
            echo "  pid $p $(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null | cut -c1-60) ${kb} kB:" \
                 "$(grep -E '^Pss_(Anon|File|Shmem):' "/proc/$p/smaps_rollup" 2>/dev/null | tr -s ' ' | tr '\n' ' ')" >&2
        fi
    done
    echo "$total $own"
}

printf '%-6s %10s %12s %10s %10s %10s %8s\n' start splash_end window_paint gap_ms pss_MB own_MB stderr
gaps=() pss=() own=()
for run in $(seq "$STARTS"); do
    LOG="$WORK/probe-$run.log"
    : >"$LOG"
    SONORIX_E2E_LOG="$LOG" "$PROG/sonorix" >"$WORK/out-$run.txt" 2>"$WORK/err-$run.txt" &
    APP=$!
    wait_for "painted sonorix::TfrmMain"
    wait_for "widget txtWordToFind"
    splash=$(first_ms "hidden sonorix::TfrmSplash")
    painted=$(first_ms "painted sonorix::TfrmMain")
    searched=()
    read -r x y w h <<<"$(grep -E '^[0-9]+ widget txtWordToFind ' "$LOG" | tail -n 1 | cut -d' ' -f4-)"
    for word in "${WORDS[@]}"; do
        xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
        xdotool key ctrl+a
        xdotool type --delay 20 "$word"
        wait_for " word $word$"
        xdotool key Return
        wait_for "status 0 Rhyme search for \"$word\"$"
        wait_for "loaded 1 .*SonorixFREE.html\\?$((${#searched[@]} + 1))$|status 1 0 words found"
        searched+=("$word")
    done
    sleep 1
    read -r kb ownkb <<<"$(tree_pss_kb "$APP")"
    kill "$APP" 2>/dev/null || true
    wait "$APP" 2>/dev/null || true
    APP=""
    errors=$(grep -icvE "^$|sandbox|XDG_RUNTIME_DIR" "$WORK/err-$run.txt" || true)
    gap=$((painted - splash))
    gaps+=("$gap")
    pss+=("$((kb / 1024))")
    own+=("$((ownkb / 1024))")
    printf '%-6s %10s %12s %10s %10s %10s %8s\n' "$run" "$splash" "$painted" "$gap" "$((kb / 1024))" \
        "$((ownkb / 1024))" "$errors"
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "median gap after the splash: $(median "${gaps[@]}") ms; median PSS after ten searches:" \
    "$(median "${pss[@]}") MB, of it own memory $(median "${own[@]}") MB"
