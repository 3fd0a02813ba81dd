#!/usr/bin/env bash
# Runs murvane-cli on the small real files under tests/data and compares its whole output with
# the expected JSON committed beside this script, so that a change of any field shows as a diff.
# With MURVANE_UPDATE_GOLDEN=1 it rewrites the expected files instead (review the diff!).
set -euo pipefail
cli=$1
data=$2
golden=$(cd "$(dirname "$0")" && pwd)/golden
cd "$data"

run() {  # name, murvane-cli arguments...
    local name=$1; shift
    local actual
    actual=$(mktemp)
    "$cli" "$@" >"$actual"
    # A scan takes an absolute path; its output is kept free of where the data lies, so that it
    # reads the same on every machine.
    local output
    output=$(<"$actual")
    printf '%s\n' "${output//"$data/"/}" >"$actual"
    if [ "${MURVANE_UPDATE_GOLDEN:-0}" = 1 ]; then
        cat "$actual" >"$golden/$name.json"
    elif ! diff -u "$golden/$name.json" "$actual"; then
        echo "golden: murvane-cli $* differs from $golden/$name.json" >&2
        status=1
    fi
    rm -f "$actual"
}

status=0
mapfile -t files < <(find tags regressions -type f \( -name '*.mp3' -o -name '*.wma' -o -name '*.MP3' -o -name '*.WMA' \) | LC_ALL=C sort)
run tags tags "${files[@]}"
run scan_title scan "$data/tags" --kinds mp3,wma
run scan_title_artist scan "$data/tags" --by title,artist --kinds mp3,wma
run scan_name scan "$data/regressions" --by name --kinds mp3,wma
run scan_none scan "$data/tags" --by none --kinds mp3,wma
exit $status
