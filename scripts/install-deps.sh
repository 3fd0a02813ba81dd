#!/usr/bin/env bash
# Installs the Debian packages Murvane needs to build, test and run, when they are missing.
# As root it installs them; otherwise it prints the one apt-get line that would.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev libgl-dev libssl-dev libabsl-dev libicu-dev libopencc-dev qt6-translations-l10n
    xvfb xauth x11-apps x11-utils imagemagick fonts-wqy-microhei
    fusefat exfat-fuse ntfs-3g dosfstools exfatprogs
    clang-14 libclang-rt-14-dev
    dpkg-dev file man-db desktop-file-utils appstream lintian xdotool
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages; install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
apt-get update -q
DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
