#!/usr/bin/env bash
# A scan of a library that is mostly in memory, with short runs of files the system let go of:
# before each run, 3 music files in every 200 (in path order) are dropped from the page cache.
# Usage: bench/partly_cached_bench.sh DIR [RUNS] [CLI ...]   (CLI: release murvane-cli builds
# to compare, run in turn; build/release by default)
set -euo pipefail

dir=${1:?usage: partly_cached_bench.sh DIR [RUNS] [CLI ...]}
runs=${2:-7}
shift $(($# < 2 ? $# : 2))
clis=("${@:-build/release/src/cli/murvane-cli}")

evict() {
    /usr/bin/python3 - "$dir" <<'PY'
import os, sys
paths = sorted(os.path.join(top, name) for top, _, names in os.walk(sys.argv[1]) for name in names
               if name[-3:].upper() in ("MP3", "WMA"))
for start in range(0, len(paths), 200):
    for path in paths[start:start + 3]:
        fd = os.open(path, os.O_RDONLY)
        os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        os.close(fd)
PY
}

find "$dir" -type f -print0 | xargs -0 cat >/dev/null  # the rest is in memory
declare -A times
for _ in $(seq "$runs"); do
    for cli in "${clis[@]}"; do
        evict
        start=$(date +%s%N)
        "$cli" scan "$dir" --kinds mp3,wma >/dev/null
        times[$cli]+="$(( ($(date +%s%N) - start) / 1000000 )) "
    done
done
for cli in "${clis[@]}"; do
    median=$(tr ' ' '\n' <<<"${times[$cli]}" | grep . | sort -n | awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}')
    echo "$cli: median ${median} ms over $runs runs"
done
