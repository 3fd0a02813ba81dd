#!/usr/bin/env python3
"""Prints each character of the given texts that the screen would draw as a box, and exits 1
when there is one: U+FFFD (a text that could not be read), or a character no installed font has
(asked of fontconfig, as Qt's font fallback asks it). Texts come one a line on stdin.
    printf '%s\n' TEXT... | scripts/lib/undrawable.py"""
import subprocess
import sys


def font_has(char):
    # fontconfig's charset pattern takes the code point in hex.
    pattern = ":charset=%x" % ord(char)
    found = subprocess.run(["fc-list", pattern, "family"], capture_output=True, text=True,
                           check=True).stdout
    return found.strip() != ""


def main():
    # A text that is not UTF-8 has characters that were never read: U+FFFD stands for them.
    sys.stdin.reconfigure(errors="replace")
    chars = set()
    for line in sys.stdin:
        chars.update(c for c in line.rstrip("\n") if c.isprintable() and c != " ")
    bad = sorted(c for c in chars if c == "\ufffd" or not font_has(c))
    for c in bad:
        print("U+%04X %s" % (ord(c), c))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
