#!/usr/bin/env bash
# Renders the icon's PNG sizes from the SVG beside this script (needs librsvg2-bin); the PNGs are
# committed so that a build needs no renderer.
set -euo pipefail
cd "$(dirname "$0")"
for size in 48 128 256; do
    rsvg-convert -w "$size" -h "$size" org.murvane.Murvane.svg -o "org.murvane.Murvane-$size.png"
done
