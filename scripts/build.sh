#!/usr/bin/env bash
# Configures and builds into build/ (or $ZELTRIX_BUILD_DIR). Extra arguments go to CMake's configure step.
# ZELTRIX_TARGETS (space-separated) builds only those targets instead of everything.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${ZELTRIX_BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${ZELTRIX_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
# shellcheck disable=SC2086 # the target list is split on purpose
cmake --build "$BUILD_DIR" -j"$(nproc)" ${ZELTRIX_TARGETS:+--target $ZELTRIX_TARGETS}
