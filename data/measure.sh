#!/bin/sh
# Figures on the dictionary: how well the made pronunciations match the
# pronouncing dictionary's own, how much of SCOWL it holds, how long it
# takes to build on two cores, its rows and size, the rhymes listed for a
# few everyday words, and the shares of a rhyme set that hold.
#
#   sh data/measure.sh [build-folder] [rhyme-set.tsv]
#
# build-folder: a configured and built tree (default build/release).
# rhyme-set.tsv: lines "word<TAB>rhyme<TAB>kind" (a first line starting
# with "#" is skipped); kind "expect": the rhyme is listed for the word,
# "find": the word is in the dictionary, "junk": the rhyme is not listed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/release}
set_file=${2:-}
scowl=${SCOWL_DIR:-/usr/share/dict/scowl}
wordnet=${WORDNET_DIR:-/usr/share/wordnet}
builder="$build/data/sonorix-build-dictionary"
report="$build/data/sonorix-dictionary-report"
rhyme="$build/sonorix/sonorix-rhyme"
for program in "$builder" "$report" "$rhyme"; do
    [ -x "$program" ] || { echo "measure.sh: $program is missing; build first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
db="$work/SonorixFREE.fdb"

echo "== Build on two cores: taskset -c 0,1 $builder $here/sources <file>"
start=$(date +%s.%N)
taskset -c 0,1 "$builder" "$here/sources" "$db" > "$work/build.txt"
end=$(date +%s.%N)
echo "seconds: $(echo "$end - $start" | bc)"
sed -e 's/\(left out:\( [^ ]*\)\{12\}\).*/\1 .../' "$work/build.txt"
echo "file size: $(stat -c %s "$db") bytes"

echo
echo "== $report $here/sources $scowl $wordnet"
"$report" "$here/sources" "$scowl" "$wordnet"

echo
echo "== Rhymes listed: $rhyme --db <file> --words WORD"
for word in time day night cat love fire orange before after; do
    "$rhyme" --db "$db" --words "$word" > "$work/rhymes.txt" || true
    printf '%s (%s):' "$word" "$(wc -l < "$work/rhymes.txt")"
    tr '\n' ' ' < "$work/rhymes.txt" | cut -c1-2000
    echo
done

if [ -n "$set_file" ]; then
    echo
    echo "== Rhyme set $set_file through $rhyme"
    expect=0 expect_ok=0 find=0 find_ok=0 junk=0 junk_ok=0
    failures=""
    # A tab is white space to read, so empty fields would vanish: split at
    # a character that is not.
    tr '\t' '|' < "$set_file" > "$work/set.txt"
    while IFS='|' read -r word rhyme_word kind; do
        case "$word" in '#'*|'') continue ;; esac
        case "$kind" in
        expect)
            expect=$((expect + 1))
            if "$rhyme" --db "$db" --words "$word" | grep -qxF -- "$rhyme_word"; then
                expect_ok=$((expect_ok + 1))
            else failures="$failures expect:$word/$rhyme_word"; fi ;;
        find)
            find=$((find + 1))
            if "$rhyme" --db "$db" --words "$word" > /dev/null; then
                find_ok=$((find_ok + 1))
            else failures="$failures find:$word"; fi ;;
        junk)
            junk=$((junk + 1))
            if ! "$rhyme" --db "$db" --words "$word" | grep -qxF -- "$rhyme_word"; then
                junk_ok=$((junk_ok + 1))
            else failures="$failures junk:$word/$rhyme_word"; fi ;;
        esac
    done < "$work/set.txt"
    echo "expect: $expect_ok of $expect listed"
    echo "find: $find_ok of $find found"
    echo "junk: $junk_ok of $junk no longer listed"
    [ -z "$failures" ] || echo "not holding:$failures"
fi
