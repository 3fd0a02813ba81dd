#!/usr/bin/env bash
# A scan of a tree of many small tagged files: its time and its peak memory, warm.
# Usage: bench/many_files_bench.sh DIR COUNT [CLI] [BY]   (BY: the --by list, title by default)
# Makes DIR with bench/make_many_files.py when it is not there (about 4 KiB of disk a file).
set -euo pipefail

dir=${1:?usage: many_files_bench.sh DIR COUNT [CLI] [BY]}
count=${2:?usage: many_files_bench.sh DIR COUNT [CLI] [BY]}
cli=${3:-build/release/src/cli/murvane-cli}
by=${4:-title}

df -h "$(dirname "$dir")"
if [ ! -d "$dir" ]; then
    /usr/bin/python3 "$(dirname "$0")/make_many_files.py" "$dir" "$count"
fi
echo "tree: $(du -sh "$dir" | cut -f1) on disk, $(find "$dir" -name '*.mp3' | wc -l) music files"
"$cli" scan "$dir" --by "$by" > /dev/null  # warms the cache
/usr/bin/time -v "$cli" scan "$dir" --by "$by" 2>&1 > /dev/null |
    grep -E 'Elapsed|Maximum resident|User time|System time'
