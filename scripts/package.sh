#!/usr/bin/env bash
# Builds Murvane in release mode with Debian's hardening flags and makes the Debian package
# build/package/murvane_VERSION_ARCH.deb; prints its path.
#   scripts/package.sh
# MURVANE_PACKAGE_BUILD_DIR chooses the build directory (default build/package).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MURVANE_PACKAGE_BUILD_DIR:-$root/build/package}
"$root/scripts/install-deps.sh"

# The compiler and linker flags of a Debian build with every hardening feature (fortified,
# relro, bind-now).
export DEB_BUILD_MAINT_OPTIONS=${DEB_BUILD_MAINT_OPTIONS-hardening=+all}
export CPPFLAGS=${CPPFLAGS-$(dpkg-buildflags --get CPPFLAGS)}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMURVANE_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $CPPFLAGS" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" --target murvane murvane-cli murvane_compressed_docs -j"${MURVANE_JOBS:-2}" >&2

# Installing skips building everything (the benchmarks need not be built for the package): the
# build above makes what the package holds.
(cd "$build" && rm -f murvane_*.deb && cpack -G DEB >&2)
ls "$build"/murvane_*.deb
