#!/bin/bash
# Prepares a Wine prefix for trying ZELT_Update.exe by hand with a simulated Base:
#
#   setup-prefix.sh PREFIX [PTY [PORT]]
#
# creates PREFIX (virtual desktop), starts a persistent Wine server, links com<PORT> (default
# 7) to the pseudo-terminal PTY (for instance the path that zelt-simulator prints) and lists
# exactly that port in HKLM\Hardware\DeviceMap\SERIALCOMM. Then, under the same X display:
#
#   WINEPREFIX=PREFIX wine64 build/win64/app/ZELT_Update.exe /C7
#
# End with: WINEPREFIX=PREFIX wineserver -k
#
# The prefix is for use by hand beside a simulator started outside, so it is made in the
# machine's own /dev: the links that the Wine server makes to the machine's serial ports are
# removed, PTY may not be one of them, and it stops when a COM port leads to one.
set -eu
if [ $# -lt 1 ]; then
  sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
export WINEPREFIX=$(realpath -m "$1")
PTY=${2:-}
PORT=${3:-7}
. "$(dirname "$0")/wine-env.sh"

[ -z "$PTY" ] || refuse_machine_device "$PTY" || exit 2
wine_prefix_create
wine_server_start
if [ -n "$PTY" ]; then
  wine_link_com "$PORT" "$PTY"
  wine_serial_ports "ZeltTestPort$PORT=COM$PORT"
fi
wine_machine_ports_check || exit 1
echo "prefix $WINEPREFIX ready${PTY:+, COM$PORT -> $PTY}"
