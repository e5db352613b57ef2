#!/bin/bash
# Takes a picture of the Win32 window under wine64 in the middle of an update against the
# simulator (paced as a 38400 baud line), cut to the window:
#
#   screenshot.sh [OUTPUT [WIN64_BUILD [SIMULATOR]]]
#
# Defaults: docs/windows-window.png, build/win64, build/linux/tools/simulator/zelt-simulator.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
OUTPUT=$(realpath -m "${1:-$ROOT/docs/windows-window.png}")
WIN_BUILD=$(realpath -m "${2:-$ROOT/build/win64}")
SIMULATOR=$(realpath -m "${3:-$ROOT/build/linux/tools/simulator/zelt-simulator}")
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$OUTPUT" "$WIN_BUILD" "$SIMULATOR"
fi

WORK=$(mktemp -d /tmp/zelt-wine-shot.XXXXXX)
export WINEPREFIX=${WINEPREFIX:-$WORK/prefix}
. "$HERE/wine-env.sh"
wine_prefix_create
wine_server_start
wine_serial_ports "A=COM1" "B=COM3" "C=COM7"
"$SIMULATOR" --pty-link "$WORK/pty" --once --line-speed >/dev/null 2>&1 &
simulator=$!
for _ in $(seq 100); do [ -s "$WORK/pty" ] && break; sleep 0.05; done
wine_link_com 7 "$(cat "$WORK/pty")"

PRODUCT="Veltaro TQ9.1 Radio in ZQT Indicator"
(cd "$WIN_BUILD/app" && wine64 "$WIN_BUILD/tests/wine/zelt_wine_driver.exe" start "ZELT_Update.exe /C7" \
  window "$PRODUCT Firmware Update" 20000 click 1006 \
  wait-text 1007 "Boot loader version  =  KX-ZQT-1.05" 30000 sleep 3000 print 1010 \
  box "Firmware Update Complete" "The $PRODUCT firmware has been successfully updated.     " information 90000 \
  click 2 exit 10000) >"$WORK/driver.out" 2>&1 &
driver=$!
# The picture is taken while the driver waits for the end of the transfer.
for _ in $(seq 600); do grep -q "^- print" "$WORK/driver.out" && break; sleep 0.1; done
import -window root "$WORK/desktop.png"
wait $driver
status=$?
kill $simulator 2>/dev/null
wine_server_stop
# The virtual desktop is one colour around the window: trimming leaves the window.
convert "$WORK/desktop.png" -trim +repage "$OUTPUT"
cat "$WORK/driver.out"
rm -rf "$WORK"
echo "picture: $OUTPUT"
exit $status
