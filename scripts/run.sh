#!/usr/bin/env bash
# Installs what is missing, builds, starts a virtual board and opens the workbench connected to it.
# The demo keeps its own config folder (build/demo), so the user's settings and the product defaults stay as
# they are: choose "TCP" in the port box and press Connect to reach the virtual board.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
BUILD_DIR="${ZELTRIX_BUILD_DIR:-build}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: no display found (DISPLAY and WAYLAND_DISPLAY are empty)." >&2
    echo "run: start it from a desktop session, or under a virtual one: xvfb-run -a scripts/run.sh" >&2
    exit 1
fi
DEMO="$PWD/$BUILD_DIR/demo"
mkdir -p "$DEMO/board"
PORT="${ZELTRIX_DEMO_PORT:-16000}"
if [ ! -f "$DEMO/config.ini" ]; then
    printf '[Config]\r\nTcpHost=127.0.0.1\r\nTcpPort=%s\r\n' "$PORT" > "$DEMO/config.ini"
fi
"$BUILD_DIR/bin/zeltrix-board" --tcp "$PORT" --pty "$DEMO/ttyZELTRIX" --store "$DEMO/board" &
BOARD=$!
trap 'kill $BOARD 2>/dev/null || true' EXIT
ZELTRIX_CONFIG_DIR="$DEMO" "$BUILD_DIR/bin/zeltrix" "$@"
