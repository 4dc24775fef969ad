#!/usr/bin/env bash
# Refreshes the README's pictures (docs/images/*.png) from the real window, offscreen, against the virtual board.
# Needs the CJK font of scripts/setup.sh for the Chinese pictures. Extra arguments go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${ZELTRIX_BUILD_DIR:-build}"
if ! fc-list :lang=zh family 2>/dev/null | grep -q .; then
    echo "screenshots: no Chinese font found; run scripts/setup.sh first" >&2
    exit 1
fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${ZELTRIX_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target zeltrix-screenshots
# Its own settings folder, no update check, one scale, whatever the desktop says.
TMP_CONFIG="$(mktemp -d)"
trap 'rm -rf "$TMP_CONFIG"' EXIT
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1 ZELTRIX_NO_AUTO_UPDATE=1 ZELTRIX_CONFIG_DIR="$TMP_CONFIG" \
    "$BUILD_DIR/bin/zeltrix-screenshots" "$PWD/docs/images"
