#!/usr/bin/python3
"""Warm scans side by side with the least a scan must do, and their peak memory, in one run.

    bench/side_by_side.py CLI DIR [DIR ...] [--runs 11] [--limit ../shared/bench/limit.c]

For each tree: `CLI scan DIR --by title,artist --kinds mp3,wma` against limit.c (built here with
gcc -O2; it lists with d_type, opens each file relative to its directory, reads 4 KiB and the last
128 bytes), then `CLI scan DIR --by md5 --kinds mp3,wma` against `jdupes -r -q DIR` when jdupes is
there. The two commands of a pair run in turn (A B A B ...) after one warm-up run each, so the
page cache is warm and a drift of the machine's speed touches both; the medians of wall time and
the ratio of the medians are printed, with the scan's peak resident memory (the child's own
ru_maxrss, from wait4).
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run(command):
    """Wall seconds and peak resident KiB of one run, its output thrown away."""
    start = time.monotonic()
    with open(os.devnull, "wb") as null:
        child = subprocess.Popen(command, stdout=null, stderr=null)
        _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) not in (0, 2):
        sys.exit(f"failed: {' '.join(command)}")
    return wall, usage.ru_maxrss


def pair(name, scan, reference, runs):
    run(scan)
    run(reference)
    scans, references, peaks = [], [], []
    for _ in range(runs):
        wall, peak = run(scan)
        scans.append(wall)
        peaks.append(peak)
        references.append(run(reference)[0])
    a, b = statistics.median(scans), statistics.median(references)
    print(f"{name:<34} scan {a:7.3f} s  reference {b:7.3f} s  ratio {a / b:5.2f}  "
          f"scan peak {max(peaks) / 1024:6.1f} MiB")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cli")
    parser.add_argument("dirs", nargs="+")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--limit", default=os.path.join(os.path.dirname(__file__),
                                                        "../../shared/bench/limit.c"))
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        limit = None
        if os.path.exists(args.limit):
            limit = os.path.join(work, "limit")
            subprocess.run(["gcc", "-O2", "-o", limit, args.limit], check=True)
        else:
            print(f"no {args.limit}: the scans are not compared with the limit loop")
        jdupes = subprocess.run(["sh", "-c", "command -v jdupes"], capture_output=True).stdout
        for tree in args.dirs:
            files = sum(len(names) for _, _, names in os.walk(tree))
            label = f"{os.path.basename(tree.rstrip('/'))} ({files} files)"
            scan = [args.cli, "scan", tree, "--kinds", "mp3,wma"]
            if limit:
                pair(f"{label}, title+artist vs limit", scan + ["--by", "title,artist"],
                     [limit, tree], args.runs)
            if jdupes:
                pair(f"{label}, md5 vs jdupes", scan + ["--by", "md5"],
                     ["jdupes", "-r", "-q", tree], args.runs)


if __name__ == "__main__":
    main()
