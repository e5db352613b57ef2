#!/usr/bin/env bash
# Runs a full firmware update of the sample firmware against the simulated Base and indicator.
# With a display the window opens (press Begin Update); without one the update runs in the
# terminal. The user's own settings and port map are not touched: the demo keeps its own.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

. tools/machine-ports.sh
if [[ -z "${ZELT_PORTS_HIDDEN:-}" ]]; then
  bash tools/install-deps.sh
  cmake --preset linux >/dev/null
  cmake --build --preset linux --target ZELT_Update zelt-simulator
fi
# The demo runs again where /dev holds none of this machine's serial ports: the program lists
# every tty with hardware behind it, and on the development machines ttyS0 is the console.
keep_machine_ports_out_of_reach "$root/tools/run-demo.sh" "$@"

demo=$(mktemp -d "${TMPDIR:-/tmp}/zelt-demo.XXXXXX")
simulator_pid=""
cleanup() {
  [[ -n "$simulator_pid" ]] && kill "$simulator_pid" 2>/dev/null || true
  rm -rf "$demo"
}
trap cleanup EXIT

# The simulator plays the Base and the indicator on a pseudo-terminal; the indicator shows
# "uPd" after three polls, as if the user had held its button.
"$root/build/linux/tools/simulator/zelt-simulator" --link "$demo/base" --ready-after 3 \
  --image "$demo/received.bin" --log "$demo/traffic.log" >"$demo/simulator.out" 2>&1 &
simulator_pid=$!
for _ in $(seq 50); do [[ -e "$demo/base" ]] && break; sleep 0.1; done
[[ -e "$demo/base" ]] || { echo "The simulator did not start:"; cat "$demo/simulator.out"; exit 1; }

# A configuration home of the demo's own, with the simulator mapped as COM1.
export XDG_CONFIG_HOME="$demo/config"
export XDG_STATE_HOME="$demo/state"
mkdir -p "$XDG_CONFIG_HOME/Quendrel Systems"
refuse_machine_device "$demo/base"
echo "COM1=$demo/base" >"$XDG_CONFIG_HOME/Quendrel Systems/serial-ports.conf"

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && "${ZELT_UPDATE_HOST:-}" != "terminal" ]]; then
  echo "The update window opens: press Begin Update. The simulated indicator answers after three polls."
  export ZELT_UPDATE_HOST=window
else
  export ZELT_UPDATE_HOST=terminal
fi
status=0
"$root/build/linux/app/ZELT_Update" /C1 </dev/null || status=$?

if [[ $status -eq 0 && -f "$demo/received.bin" ]]; then
  firmware=$(sed -n 2p "$root/build/linux/firmware-files.txt")
  python3 - "$firmware" "$demo/received.bin" <<'PY'
import sys
sent = open(sys.argv[1], "rb").read()
sent += b"\xff" * (-len(sent) % 256)
received = open(sys.argv[2], "rb").read()
print("The simulated module received %d bytes: %s." % (len(received), "identical to the firmware" if received == sent else "DIFFERENT from the firmware"))
sys.exit(0 if received == sent else 1)
PY
fi
exit $status
