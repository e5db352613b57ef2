#!/usr/bin/env bash
# Runs a program on an X server of its own with one screen of the given size at 96 dpi.
# Usage: on-private-xvfb.sh WIDTHxHEIGHT PROGRAM [ARGS...]   Status 77 (skipped) without Xvfb.
set -euo pipefail
size=$1
shift
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }
exec {fd}< <(exec Xvfb -displayfd 1 -nolisten tcp -screen 0 "${size}x24" -dpi 96 2>/dev/null)
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
read -r -t 20 -u "$fd" display || { echo "Xvfb did not start"; exit 1; }
DISPLAY=":$display" QT_QPA_PLATFORM=xcb ZELT_SCREEN="$size" "$@"
