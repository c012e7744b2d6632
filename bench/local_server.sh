#!/bin/bash
# A private local database server for measurements, set up the way the
# server tests set up theirs (tests/server/firebird_server.cpp): the
# system's server program with its own root, lock and temporary folders
# under one folder, listening on 127.0.0.1, SYSDBA with an Srp login, run
# as "nobody" when started by root, serving a copy of a dictionary.
#
#   bash bench/local_server.sh start FOLDER PORT DICTIONARY [CONF-LINE...]
#   bash bench/local_server.sh stop FOLDER
#
# With LINGER=SECONDS the served copy keeps its database open in the server
# for that long after its last connection ends (ALTER DATABASE SET LINGER,
# set on the copy before the server starts).
#
# Extra CONF-LINEs ("WireCrypt = Disabled", "ServerMode = Classic", ...)
# come before the defaults, so they win (the engine keeps the first value).
# After start, FOLDER/data/SonorixFREE.fdb is the served copy, named
# 127.0.0.1/PORT:FOLDER/data/SonorixFREE.fdb, and FOLDER/password holds
# SYSDBA's password (store it with sonorix-rhyme --store-login SYSDBA).
set -eu
SERVER=${SONORIX_SERVER_PROGRAM:-/usr/sbin/firebird}
ISQL=${SONORIX_ISQL:-isql-fb}
SYSTEM_ROOT=${SONORIX_SYSTEM_ENGINE_ROOT:-/usr/lib/x86_64-linux-gnu/firebird/3.0}
PASSWORD=Bench-srv-4711

command=$1
folder=$2

# Runs "$@" as the server's user, in place of this shell.
exec_as_server() {
    local env=(env FIREBIRD="$folder/root" FIREBIRD_LOCK="$folder/lock" FIREBIRD_TMP="$folder/tmp"
        FIREBIRD_BOOT_BUILD= FIREBIRD_MSG= ISC_USER= ISC_PASSWORD=)
    if [ "$(id -u)" = 0 ]; then
        exec setpriv --reuid=nobody --regid=nogroup --clear-groups "${env[@]}" "$@"
    else
        exec "${env[@]}" "$@"
    fi
}

case $command in
start)
    port=$3
    dictionary=$4
    shift 4
    mkdir -p "$folder"/{root/intl,lock,tmp,data}
    {
        echo "# Private bench server: loopback only, its own files under $folder"
        for line in "$@"; do echo "$line"; done
        echo "RemoteServicePort = $port"
        echo "RemoteBindAddress = 127.0.0.1"
        echo "ServerMode = Super"
        echo "SecurityDatabase = $folder/root/security3.fdb"
        echo "AuthServer = Srp"
        echo "UserManager = Srp"
        echo "DatabaseAccess = Restrict $folder/data"
        echo "ExternalFileAccess = None"
        echo "UdfAccess = None"
        echo "TempDirectories = $folder/tmp"
    } >"$folder/root/firebird.conf"
    echo "# No aliases." >"$folder/root/databases.conf"
    cp "$SYSTEM_ROOT/intl/libfbintl.so" "$folder/root/intl/"
    ln -sf "$SYSTEM_ROOT/firebird.msg" "$folder/root/firebird.msg"
    cp "$dictionary" "$folder/data/SonorixFREE.fdb"
    [ "$(id -u)" = 0 ] && chown -R nobody:nogroup "$folder"/{root,lock,tmp,data}
    if [ ! -e "$folder/root/security3.fdb" ]; then
        printf "CREATE DATABASE '%s';\nCREATE OR ALTER USER SYSDBA PASSWORD '%s' USING PLUGIN Srp;\nCOMMIT;\nQUIT;\n" \
            "$folder/root/security3.fdb" "$PASSWORD" | (exec_as_server "$ISQL" -q -user SYSDBA)
    fi
    if [ -n "${LINGER:-}" ]; then
        printf "CONNECT '%s' USER SYSDBA;\nALTER DATABASE SET LINGER TO %d;\nCOMMIT;\nQUIT;\n" \
            "$folder/data/SonorixFREE.fdb" "$LINGER" | (exec_as_server "$ISQL" -q)
    fi
    # SYSDBA's password, for the client's login settings.
    (umask 077 && printf '%s\n' "$PASSWORD" >"$folder/password")
    # The subshell becomes the server, so its number is the server's.
    (cd "$folder" && exec_as_server "$SERVER") >"$folder/server.out" 2>&1 &
    echo $! >"$folder/server.pid"
    for _ in $(seq 150); do
        if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then exit 0; fi
        sleep 0.02
    done
    echo "server did not listen on $port" >&2
    cat "$folder/server.out" >&2
    exit 2
    ;;
stop)
    if [ -e "$folder/server.pid" ]; then
        pid=$(cat "$folder/server.pid")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
        rm -f "$folder/server.pid"
    fi
    ;;
esac
