#!/bin/bash
# Takes pictures of the shipped 32-bit program's windows under Wine (32-bit Wine emulated by
# qemu-i386, as in run-wine-tests.sh), each cut to its window: the update window idle, the
# About box, and the update window in the middle of an update against the simulator (paced as
# a 38400 baud line):
#
#   screenshot.sh [FOLDER [WIN32_BUILD [WIN64_BUILD [SIMULATOR]]]]
#
# writes FOLDER/windows-update-window-idle.png, windows-about-box.png and
# windows-update-window-transfer.png. Defaults: docs/screenshots (then the last is copied to
# docs/windows-window.png too), build/win32 (the program), build/win64 (the driver),
# build/linux/tools/simulator/zelt-simulator.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
FOLDER=$(realpath -m "${1:-$ROOT/docs/screenshots}")
PROGRAM_BUILD=$(realpath -m "${2:-$ROOT/build/win32}")
WIN_BUILD=$(realpath -m "${3:-$ROOT/build/win64}")
SIMULATOR=$(realpath -m "${4:-$ROOT/build/linux/tools/simulator/zelt-simulator}")
. "$HERE/wine-env.sh"
lacking=$(wine32_missing)
[ -z "$lacking" ] || { echo "$lacking"; exit 1; }
keep_machine_ports_out_of_reach "$0" "$@"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$FOLDER" "$PROGRAM_BUILD" "$WIN_BUILD" "$SIMULATOR"
fi

WORK=$(mktemp -d /tmp/zelt-wine-shot.XXXXXX)
export WINEPREFIX=${WINEPREFIX:-$WORK/prefix}
wine_prefix_create
wine_server_start
wine_serial_ports "A=COM1" "B=COM3" "C=COM7"
"$SIMULATOR" --pty-link "$WORK/pty" --once --line-speed >/dev/null 2>&1 &
simulator=$!
for _ in $(seq 100); do [ -s "$WORK/pty" ] && break; sleep 0.05; done
wine_link_com 7 "$(cat "$WORK/pty")"
wine_machine_ports_check || exit 1
mkdir -p "$FOLDER"

# The driver stops at each "wait-file" until the picture has been taken.
taken() { echo "Z:${WORK//\//\\}\\taken-$1"; }
PRODUCT="Veltaro TQ9.1 Radio in ZQT Indicator"
TITLE="$PRODUCT Firmware Update"
(cd "$PROGRAM_BUILD/app" && exec env WINELOADERNOEXEC=1 qemu-i386 -L / "$WINE32_PRELOADER" "$WINE32_LOADER" ZELT_Update.exe /C7) &
program=$!
(cd "$PROGRAM_BUILD/app" && wine64 "$WIN_BUILD/tests/wine/zelt_wine_driver.exe" attach ZELT_Update.exe 30000 \
  window "$TITLE" 20000 sleep 1500 wait-file "$(taken 1)" 30000 \
  click 1016 window "About $PRODUCT Update" 5000 sleep 1000 wait-file "$(taken 2)" 30000 \
  click 1 window "$TITLE" 5000 ports COM1,COM3,COM7 COM7 click 1006 \
  wait-text 1007 "Boot loader version  =  KX-ZQT-1.05" 30000 sleep 3000 print 1010 wait-file "$(taken 3)" 30000 \
  box "Firmware Update Complete" "The $PRODUCT firmware has been successfully updated.     " information 90000 \
  click 2 exit 10000) >"$WORK/driver.out" 2>&1 &
driver=$!

# Waits for the driver's Nth stop and cuts the screen to the window it looks at last.
shoot() {
  local n=$1 output=$FOLDER/$2 place
  for _ in $(seq 900); do
    [ "$(grep -c '^- wait-file' "$WORK/driver.out")" -ge "$n" ] && break
    kill -0 $driver 2>/dev/null || return 1
    sleep 0.1
  done
  place=$(grep -o 'at [0-9-]*,[0-9-]* size [0-9]*x[0-9]*' "$WORK/driver.out" | tail -1)
  read -r x y w h <<<"$(echo "$place" | sed 's/at \(.*\),\(.*\) size \(.*\)x\(.*\)/\1 \2 \3 \4/')"
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$output"
  touch "$WORK/taken-$n"
  echo "picture: $output"
}
shoot 1 windows-update-window-idle.png && shoot 2 windows-about-box.png &&
  shoot 3 windows-update-window-transfer.png &&
  if [ "$FOLDER" = "$ROOT/docs/screenshots" ]; then
    cp "$FOLDER/windows-update-window-transfer.png" "$ROOT/docs/windows-window.png"
  fi
wait $driver
status=$?
kill $simulator 2>/dev/null
kill -KILL $program 2>/dev/null
wine_server_stop
cat "$WORK/driver.out"
rm -rf "$WORK"
exit $status
