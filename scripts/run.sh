#!/usr/bin/env bash
# Installs what is missing, builds, starts a virtual board and opens the workbench connected to it.
# The demo keeps its own config folder (build/demo), so the user's settings and the product defaults stay as
# they are. The port box starts on the virtual board's pseudo-terminal (press Connect); choose "TCP" for the
# network path.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Only what runs here: the window and the virtual board (the tests and benches are the test command's).
ZELTRIX_TARGETS="zeltrix zeltrix-board" scripts/build.sh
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
    printf '[Config]\r\nTcpHost=127.0.0.1\r\nTcpPort=%s\r\nCOM=%s\r\n' "$PORT" "$DEMO/ttyZELTRIX" > "$DEMO/config.ini"
elif ! grep -qi '^COM=' "$DEMO/config.ini"; then
    # An older demo folder: its single [Config] section takes the pseudo-terminal as the stored port.
    printf 'COM=%s\r\n' "$DEMO/ttyZELTRIX" >> "$DEMO/config.ini"
fi
"$BUILD_DIR/bin/zeltrix-board" --tcp "$PORT" --pty "$DEMO/ttyZELTRIX" --store "$DEMO/board" &
BOARD=$!
trap 'kill $BOARD 2>/dev/null || true' EXIT
# The port list is read at start: wait until the board's pseudo-terminal exists.
for _ in $(seq 50); do
    [ -e "$DEMO/ttyZELTRIX" ] && break
    sleep 0.1
done
ZELTRIX_CONFIG_DIR="$DEMO" "$BUILD_DIR/bin/zeltrix" "$@"
