#!/usr/bin/env bash
# Soak (not part of CI, takes a few minutes): CYCLES (default 200) connect/download/disconnect cycles against
# the virtual board over TCP and over a pty, in one workbench-core process plus one zeltrix-cli run per cycle.
# Fails when the memory or the open file descriptors of the workbench process or of the board grew.
#   scripts/soak.sh [CYCLES]
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${ZELTRIX_BUILD_DIR:-build}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${ZELTRIX_BUILD_TYPE:-Debug}" >/dev/null
cmake --build "$dir" -j"${ZELTRIX_JOBS:-2}" --target soak_link
"$dir/bin/soak_link" "${1:-200}"
