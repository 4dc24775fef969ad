#!/usr/bin/env bash
# Builds the Debian package (build-pkg/zeltrix_<version>_amd64.deb) from a release build without tests, and
# checks it with lintian when that is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${ZELTRIX_PKG_DIR:-build-pkg}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELTRIX_BUILD_TESTS=OFF -DZELTRIX_BUILD_BENCH=OFF
cmake --build "$dir" -j"${ZELTRIX_JOBS:-2}"
(cd "$dir" && cpack -G DEB)
if command -v lintian >/dev/null 2>&1; then
    lintian --tag-display-limit 0 "$dir"/zeltrix_*.deb
fi
ls "$dir"/zeltrix_*.deb
