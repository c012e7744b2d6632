#!/bin/bash
# Cold companion calls through a local server beside the embedded engine, in
# one hyperfine run: the dictionary copied three times, one copy searched by
# the embedded engine, one served as the server tests serve theirs (Srp
# login, wire encryption as packaged), one served with the settings that cut
# the server's share of a call (the database kept open between calls, no
# wire encryption, the remote provider alone on the client side).
#
#   bash bench/server_calls.sh build/release [RUNS] [WORD...]
#
# Needs hyperfine, the system's server program and isql-fb.
set -eu
BUILD=$(realpath "$1")
RUNS=${2:-40}
shift $(($# < 2 ? $# : 2))
WORDS=("$@")
[ ${#WORDS[@]} -gt 0 ] || WORDS=(time zzzq)
TOOL="$BUILD/sonorix/sonorix-rhyme"
DICTIONARY="$BUILD/sonorix/Bd/SonorixFREE.fdb"
HERE=$(dirname "$(realpath "$0")")
[ -x "$TOOL" ] && [ -f "$DICTIONARY" ] || { echo "build first: no $TOOL or $DICTIONARY" >&2; exit 2; }

WORK=$(mktemp -d /tmp/sonorix-server-calls-XXXXXX)
chmod 755 "$WORK"
cleanup() {
    bash "$HERE/local_server.sh" stop "$WORK/plain" || true
    bash "$HERE/local_server.sh" stop "$WORK/kept" || true
    rm -rf "$WORK"
}
trap cleanup EXIT

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
PLAIN_PORT=$(free_port)
KEPT_PORT=$(free_port)
bash "$HERE/local_server.sh" start "$WORK/plain" "$PLAIN_PORT" "$DICTIONARY"
LINGER=600 bash "$HERE/local_server.sh" start "$WORK/kept" "$KEPT_PORT" "$DICTIONARY" "WireCrypt = Disabled"
cp "$DICTIONARY" "$WORK/local.fdb"

# The program's own per-user folders, private to this run; the login.
export XDG_CACHE_HOME="$WORK/cache" XDG_CONFIG_HOME="$WORK/config"
"$TOOL" --store-login SYSDBA <"$WORK/plain/password" >/dev/null
"$TOOL" --db "$WORK/local.fdb" zzzq >/dev/null || true
# A copy of that configuration root with the client settings first (the
# engine keeps the first value it reads).
ROOT="$XDG_CACHE_HOME/sonorix/firebird"
cp -a "$ROOT" "$WORK/client-root"
{
    echo "Providers = Remote"
    echo "WireCrypt = Disabled"
    cat "$ROOT/firebird.conf"
} >"$WORK/client-root/firebird.conf"

commands=()
for word in "${WORDS[@]}"; do
    commands+=(-n "embedded $word" "$TOOL --db $WORK/local.fdb $word")
    commands+=(-n "server as tested $word" "$TOOL --db 127.0.0.1/$PLAIN_PORT:$WORK/plain/data/SonorixFREE.fdb $word")
    commands+=(-n "server kept open $word"
        "env FIREBIRD=$WORK/client-root FIREBIRD_LOCK=$XDG_CACHE_HOME/sonorix/firebird-lock $TOOL --db 127.0.0.1/$KEPT_PORT:$WORK/kept/data/SonorixFREE.fdb $word")
done
hyperfine -N -w 10 -r "$RUNS" -i "${commands[@]}" --export-json "$WORK/calls.json" >/dev/null \
    2> >(grep -v "Ignoring non-zero exit code\|^ *$" >&2)
python3 - "$WORK/calls.json" <<'EOF'
import json, sys
for r in json.load(open(sys.argv[1]))["results"]:
    t = sorted(r["times"])
    print("%-26s median %6.1f ms  p10 %6.1f  p90 %6.1f  user %5.1f  system %5.1f" % (
        r["command"], r["median"] * 1e3, t[len(t) // 10] * 1e3, t[len(t) * 9 // 10] * 1e3,
        r["user"] * 1e3, r["system"] * 1e3))
EOF
