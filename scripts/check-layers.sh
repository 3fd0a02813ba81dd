#!/usr/bin/env bash
# Fails when a source folder includes a header of a folder above it. The folders, lowest first;
# a folder may include its own headers and those of the folders below it.
set -euo pipefail
cd "$(dirname "$0")/../src"
layers=(text platform fold ui tags properties scan match disposal state reactions app cli gui)

rank_of() {  # the layer a path inside src/ belongs to
    local path=$1 rank=-1 i
    for i in "${!layers[@]}"; do
        case "$path" in "${layers[$i]}"/*) rank=$i ;; esac
    done
    echo "$rank"
}

status=0
while IFS= read -r file; do
    own=$(rank_of "$file")
    if [ "$own" -lt 0 ]; then
        echo "layering: $file lies in a folder that has no place in the list" >&2
        status=1
        continue
    fi
    while IFS= read -r header; do
        used=$(rank_of "$header")
        if [ "$used" -gt "$own" ]; then
            echo "layering: $file includes $header, which lies above it" >&2
            status=1
        fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's#^\./##' | sort)
exit $status
