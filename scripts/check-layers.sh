#!/bin/sh
# Checks that each layer includes only what CONTRIBUTING.md allows it: our
# headers by their folder path, from the layers below, and the Firebird
# client's ibase.h in the database layer alone. Prints each include that
# breaks the rule and exits with status 1 when there is any.
set -u
cd "$(dirname "$0")/.."
status=0

# check FOLDER ALLOWED-PATTERN: every `#include "..."` of a file in FOLDER
# must match the extended regular expression ALLOWED-PATTERN.
check() {
    folder=$1
    allowed=$2
    for file in $(git ls-files "$folder/*.cpp" "$folder/*.h"); do
        grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
            sed 's/^\([0-9]*\):.*"\(.*\)".*/\1 \2/' |
            while read -r line header; do
                case "$header" in *.moc) continue ;; esac
                if ! printf '%s\n' "$header" | grep -Eq "^($allowed)$"; then
                    echo "$file:$line: includes \"$header\", which $folder/ may not use"
                fi
            done
    done
}

shared='lookup/error\.h|lookup/maker\.h'
report=$(
    check platform "platform/.*|$shared"
    check engine "engine/.*|platform/.*|$shared"
    check lookup "lookup/.*|engine/.*|platform/.*"
    check phonetics "phonetics/.*"
    check data "data/.*|lookup/.*|engine/.*|platform/.*|phonetics/.*"
    check tools "tools/.*|lookup/.*|engine/.*|platform/.*|phonetics/.*"
    check assets "assets/.*"
)
if [ -n "$report" ]; then
    echo "$report"
    status=1
fi

# The Firebird client API belongs to the database layer.
for file in $(git grep -l -E '#[[:space:]]*include[[:space:]]*<(ibase|iberror)\.h>' -- '*.cpp' '*.h'); do
    if [ "$file" != lookup/database.cpp ]; then
        echo "$file: includes the Firebird client API, which only lookup/database.cpp may"
        status=1
    fi
done
exit $status
