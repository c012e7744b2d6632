#!/bin/sh
# Regenerates data/sources/*.tsv from the packages they come from:
#   - the npm module cmu-pronouncing-dictionary (fetched with npm into a
#     temporary folder; needs the Debian packages nodejs and npm),
#   - the SCOWL word lists (Debian package scowl),
#   - the WordNet index files (Debian package wordnet-base).
# The build itself reads only the committed TSV files.
set -eu
MODULE_VERSION=3.0.0
here=$(cd "$(dirname "$0")" && pwd)
scowl=${SCOWL_DIR:-/usr/share/dict/scowl}
wordnet=${WORDNET_DIR:-/usr/share/wordnet}
for folder in "$scowl" "$wordnet"; do
    [ -d "$folder" ] || { echo "regenerate.sh: $folder is missing (apt-get install scowl wordnet-base)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
npm install --silent --no-save --no-audit --no-fund --prefix "$work" \
    "cmu-pronouncing-dictionary@$MODULE_VERSION"
node "$here/regenerate.mjs" "$work/node_modules/cmu-pronouncing-dictionary/index.js" \
    "$scowl" "$wordnet" "$here/sources"
