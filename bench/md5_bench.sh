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
# stop at the start of its name is entered), those of a shared size NUL-separated into must_hash.
/usr/bin/python3 - "$dir" "$work/must_hash" <<'PY'
import collections, os, stat, sys
root, out = sys.argv[1], sys.argv[2]
by_size = collections.defaultdict(list)
total = 0
for top, dirs, files in os.walk(root):
    dirs[:] = [d for d in dirs if not d.startswith(".")]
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
# The same scan without hashing shows what the walk and the tag readers cost on their own.
hyperfine --warmup 2 --runs "${RUNS:-5}" --export-json "$work/times.json" \
    -n md5sum "xargs -0 md5sum < $work/must_hash > /dev/null" \
    -n murvane-cli "${scan[*]} > /dev/null" \
    -n no-hashing "$cli scan $dir --by none --kinds mp3,wma > /dev/null"
/usr/bin/python3 - "$work/times.json" <<'PY'
import json, sys
runs = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
scan, md5sum, plain = runs["murvane-cli"], runs["md5sum"], runs["no-hashing"]
print(f"median murvane-cli {scan:.3f} s, md5sum {md5sum:.3f} s, ratio {scan / md5sum:.2f}; "
      f"without hashing {plain:.3f} s, so hashing added {scan - plain:.3f} s")
PY

# The same scan against a duplicate finder that compares sizes, then partial and whole hashes.
if command -v jdupes > /dev/null && command -v farm-bench > /dev/null; then
    farm-bench -n "${RUNS:-5}" --vs "jdupes -r $dir" -- "${scan[@]}" | tail -14
fi

# Digests finished, counted by a probe on libcrypto (needs root and uprobes).
lib=$(ldd "$cli" | awk '/libcrypto/ {print $3}')
if perf probe -q -x "$lib" -a EVP_DigestFinal_ex 2> /dev/null; then
    trap 'perf probe -q -d "probe_libcrypto:*"; rm -rf "$work"' EXIT
    perf stat -x, -e probe_libcrypto:EVP_DigestFinal_ex -o "$work/count" "${scan[@]}" > /dev/null
    echo "files hashed by the scan: $(grep -m1 -o '^[0-9]*' < <(grep EVP "$work/count"))"
else
    echo "files hashed: cannot count without perf probes"
fi
