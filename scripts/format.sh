#!/bin/sh
# Applies clang-format (.clang-format at the top of the tree) to every C++
# file git knows, in place. With --check, changes nothing and lists the
# files that would change (exit status 1 when there are any).
# Needs clang-format (Debian package clang-format).
set -eu
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "format.sh: clang-format is not installed" >&2; exit 2; }
if [ "${1:-}" = "--check" ]; then
    status=0
    for file in $(git ls-files '*.cpp' '*.h'); do
        if ! clang-format --dry-run -Werror "$file" >/dev/null 2>&1; then
            echo "$file"
            status=1
        fi
    done
    exit $status
fi
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i
