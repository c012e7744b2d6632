#!/bin/sh
# Wall time of whole sonorix-rhyme calls, as a user or an editor makes them:
# one process per call, each form in turn, the median and the slowest of
# RUNS calls for each word. The dictionary is the program's own unless
# SONORIX_BENCH_DB names another.
#
#   sh bench/companion_calls.sh build/release [RUNS]
set -eu
BUILD=$1
RUNS=${2:-15}
TOOL="$BUILD/sonorix/sonorix-rhyme"
DB=${SONORIX_BENCH_DB:-$BUILD/sonorix/Bd/SonorixFREE.fdb}
[ -x "$TOOL" ] || { echo "no $TOOL" >&2; exit 2; }
HOME_DIR=$(mktemp -d /tmp/sonorix-calls-XXXXXX)
trap 'rm -rf "$HOME_DIR"' EXIT

# Milliseconds of one call, to a clock with nanoseconds.
call() {
    start=$(date +%s%N)
    HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/config" "$TOOL" --db "$DB" "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo $(( (end - start) / 1000000 ))
}

printf "%-8s %-8s %10s %10s\n" form word "p50 ms" "max ms"
for form in text --json --near; do
    for word in time love orange fire; do
        times=""
        for _ in $(seq "$RUNS"); do
            if [ "$form" = text ]; then times="$times $(call "$word")"; else times="$times $(call "$form" "$word")"; fi
        done
        echo "$times" | tr ' ' '\n' | grep . | sort -n | awk -v form="$form" -v word="$word" \
            '{ t[NR] = $1 } END { printf "%-8s %-8s %10d %10d\n", form, word, t[int((NR + 1) / 2)], t[NR] }'
    done
done
