#!/usr/bin/env bash
# The scan by MD5 against md5sum over exactly the files that share their size with another one
# (the least any scan must hash), warm cache, and how many files the scan hashed.
# Usage: bench/md5_bench.sh DIR [CLI]   (CLI: a release murvane-cli, build/release by default)
set -euo pipefail

dir=${1:?usage: md5_bench.sh DIR [CLI]}
cli=${2:-build/release/src/cli/murvane-cli}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The music files the walk takes (names ending in mp3 or wma, any case; no directory with a full
# stop in its name is entered), those of a shared size NUL-separated into must_hash.
/usr/bin/python3 - "$dir" "$work/must_hash" <<'PY'
import collections, os, stat, sys
root, out = sys.argv[1], sys.argv[2]
by_size = collections.defaultdict(list)
total = 0
for top, dirs, files in os.walk(root):
    dirs[:] = [d for d in dirs if "." not in d]
    for name in files:
        if name[-3:].upper() not in ("MP3", "WMA"):
            continue
        path = os.path.join(top, name)
        try:
            info = os.stat(path)
        except OSError:
            continue
        if stat.S_ISREG(info.st_mode):
            total += 1
            by_size[info.st_size].append(path)
must = [p for paths in by_size.values() if len(paths) > 1 for p in paths]
with open(out, "wb") as f:
    f.write(b"".join(p.encode() + b"\0" for p in must))
print(f"music files {total}, of a shared size {len(must)}")
PY

scan=("$cli" scan "$dir" --by md5 --kinds mp3,wma)
hyperfine --warmup 2 --runs "${RUNS:-5}" --export-json "$work/times.json" \
    -n md5sum "xargs -0 md5sum < $work/must_hash > /dev/null" \
    -n murvane-cli "${scan[*]} > /dev/null"
/usr/bin/python3 - "$work/times.json" <<'PY'
import json, sys
runs = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
print(f"median murvane-cli {runs['murvane-cli']:.3f} s, md5sum {runs['md5sum']:.3f} s, "
      f"ratio {runs['murvane-cli'] / runs['md5sum']:.2f}")
PY

# Every hash reads its file to the end: one read of a whole slice that finds nothing left.
strace -f -e trace=read -e signal=none -o "$work/reads" "${scan[@]}" > /dev/null
echo "files hashed by the scan: $(grep -c ', 1048576) = 0$' "$work/reads")"
