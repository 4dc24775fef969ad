#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ -f tests/cloud/peer/package-lock.json ]; then
    (cd tests/cloud/peer && npm ci --silent --no-audit --no-fund >/dev/null)
fi
scripts/build.sh "$@"
cd "${ZELTRIX_BUILD_DIR:-build}"
ctest --output-on-failure -j2 --timeout 600
