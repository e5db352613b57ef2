#!/usr/bin/env bash
# The Linux program on real serial drivers: Debian's kernel boots under qemu (no KVM, no
# network) with a 16550 UART (the guest's ttyS1, on the 8250 driver) and an FTDI USB adapter
# (ttyUSB0, on ftdi_sio), whose host ends are pseudo-terminals served by the simulator. The
# guest runs the built program from the host's tree in the terminal host as an ordinary user
# in group dialout; the monitor unplugs and re-plugs the adapter, and a probe reads the 8250's
# modem lines around CRS232's open and close. Prints "N passed, N failed".
# Usage: tests/real-drivers/run.sh [BUILD_FOLDER]   (default build/linux; the guest is built
# into BUILD_FOLDER/real-drivers and reused). ZELT_GUEST_CONSOLE=1 prints the guest's console.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
build=$root/${1:-build/linux}
program=$build/app/ZELT_Update
simulator=$build/tools/simulator/zelt-simulator
firmware=$(sed -n 2p "$build/firmware-files.txt")
work=$build/real-drivers
run=$work/run
results=$run/results
started=$SECONDS

bash tests/real-drivers/build-guest.sh "$work/guest"
rm -rf "$run"
mkdir -p "$results"
printf 'guest_script=%s\nprogram=%s\nmodem_line_probe=%s\n' "$root/tests/real-drivers/guest.sh" "$program" \
  "$build/tests/update/modem_line_probe" >"$results/guest.conf"

# The unplug at the end marker and the run after the re-plug need an update's end, not its length:
# a copy of the program beside a firmware of three pages, with its own description and checksum file.
short=$run/short-firmware
mkdir -p "$short"
ln "$program" "$short/ZELT_Update" 2>/dev/null || cp "$program" "$short/ZELT_Update"
head -c 600 "$firmware" >"$short/TQ91_ZQT_short.bin"
printf '%s\r\nTQ91_ZQT_short.bin\r\n' "$(head -1 "$(sed -n 1p "$build/firmware-files.txt")" | tr -d '\r')" \
  >"$short/Veltaro_TQ91_OBQ_ZQT.txt"
(cd "$short" && sha256sum TQ91_ZQT_short.bin Veltaro_TQ91_OBQ_ZQT.txt >Veltaro_TQ91_OBQ_ZQT.sha256)

qemu_pid=""
simulator_pid=""
cleanup() {
  [[ -n "$simulator_pid" ]] && kill "$simulator_pid" 2>/dev/null || true
  [[ -n "$qemu_pid" ]] && kill "$qemu_pid" 2>/dev/null || true
}
trap cleanup EXIT

# A line of qemu's monitor, its answer without the banner and the echo.
monitor() {
  printf '%s\n' "$1" | socat -t 2 - "UNIX-CONNECT:$run/monitor.sock" 2>/dev/null | tr -d '\r' |
    grep -v -e '^QEMU ' -e '^(qemu)' || true
}

qemu-system-x86_64 -S -nodefaults -no-reboot -nic none -display none -accel tcg -m 512 -smp 1 \
  -kernel "$work/guest/vmlinux" -initrd "$work/guest/initramfs.cpio" \
  -append "console=ttyS0 8250.nr_uarts=2 panic=-1 quiet" \
  -serial "file:$run/console.log" -monitor "unix:$run/monitor.sock,server=on,wait=off" \
  -virtfs local,path=/,mount_tag=host,security_model=none,readonly=on,multidevs=remap \
  -virtfs "local,path=$results,mount_tag=results,security_model=none" \
  -chardev pty,id=u1 -device isa-serial,chardev=u1,index=1 \
  -chardev pty,id=u2 -device qemu-xhci,id=xhci -device usb-serial,chardev=u2,id=ftdi \
  >"$run/qemu.out" 2>&1 &
qemu_pid=$!
for _ in $(seq 100); do [[ -S "$run/monitor.sock" ]] && break; sleep 0.1; done
chardevs=$(monitor "info chardev")
uart=$(sed -n 's/^u1: filename=pty://p' <<<"$chardevs")
adapter=$(sed -n 's/^u2: filename=pty://p' <<<"$chardevs")
[[ -c "$uart" && -c "$adapter" ]] || { echo "real-drivers: no pseudo-terminals from qemu: $chardevs"; exit 1; }
monitor cont >/dev/null
booted=$SECONDS

# Pulls the adapter out the moment the simulator logs the first entry of the kind KIND (a pattern
# for the whole kind): tail follows the log as it is written, so the monitor hears it within
# milliseconds. MARK is written first, with the time, so that the step plugs the adapter in again.
unplug_at() {
  local log=$1 kind=$2 mark=$3
  grep -q -m1 -E "^[0-9]+ [^ ]+ ($kind)( |\$)" < <(exec tail -n +1 -F --pid="$simulator_pid" "$log" 2>/dev/null) ||
    return 0
  date +%s.%N >"$mark"
  monitor "device_del ftdi" >/dev/null
}

# step NAME MODE DEVICE [UNPLUG_AT] [PROGRAM] -- SIMULATOR_OPTIONS...: one run in the guest, with the
# simulator on the host end of the device's line. UNPLUG_AT ("-" for none) is the traffic log kind
# at which the adapter is pulled out; it is plugged in again after the run. PROGRAM runs in place
# of the built program.
step_count=0
step() {
  local name=$1 mode=$2 device=$3 unplug="" program_path="" line=$adapter i from=$SECONDS watcher=""
  shift 3
  if [[ "$1" != "--" ]]; then unplug=$1; shift; fi
  [[ "$unplug" == - ]] && unplug=""
  if [[ "$1" != "--" ]]; then program_path=$1; shift; fi
  shift
  [[ "$device" == /dev/ttyS1 ]] && line=$uart
  step_count=$((step_count + 1))
  "$simulator" --device "$line" --quiet-limit 2000 --log "$run/$name.log" --image "$run/$name.bin" "$@" \
    >"$run/$name.simulator" 2>&1 &
  simulator_pid=$!
  if [[ -n "$unplug" ]]; then
    unplug_at "$run/$name.log" "$unplug" "$results/$name.unplugged" &
    watcher=$!
  fi
  echo "$name $mode $device $program_path" >"$results/go.$step_count"
  for i in $(seq 1200); do
    [[ -e "$results/done.$step_count" ]] && break
    sleep 0.1
  done
  if [[ -n "$watcher" ]]; then
    kill "$watcher" 2>/dev/null || true
    wait "$watcher" 2>/dev/null || true
  fi
  if [[ -e "$results/$name.unplugged" ]]; then
    monitor "device_add usb-serial,chardev=u2,id=ftdi,bus=xhci.0" >/dev/null
  fi
  kill "$simulator_pid" 2>/dev/null || true
  wait "$simulator_pid" 2>/dev/null || true
  simulator_pid=""
  echo "step $name: $([[ -e "$results/done.$step_count" ]] && echo "ended" || echo "TIMED OUT")$(
    [[ -e "$results/$name.unplugged" ]] && echo ", unplugged")," "$((SECONDS - from)) s"
}

forever=(--ready-after 1000000)
step list list /dev/ttyUSB0 --
step modem-lines modem-lines /dev/ttyS1 --
step update-ttyS1 update /dev/ttyS1 -- --ready-after 1
step update-ttyUSB0 update /dev/ttyUSB0 -- --ready-after 1
step second-copy second /dev/ttyUSB0 -- "${forever[@]}"
step unplug-prepared update /dev/ttyUSB0 'raw:[^ ]*' -- "${forever[@]}"
step unplug-armed update /dev/ttyUSB0 poll -- "${forever[@]}"
step unplug-version update /dev/ttyUSB0 silent -- --ready-after 1 --silent-at version
step unplug-go-ahead update /dev/ttyUSB0 silent -- --ready-after 1 --silent-at go-ahead
step unplug-pages update /dev/ttyUSB0 page-header:3 -- --ready-after 1
step unplug-end-marker update /dev/ttyUSB0 end-marker "$short/ZELT_Update" -- --ready-after 1
step replugged update /dev/ttyUSB0 - "$short/ZELT_Update" -- --ready-after 1
step_count=$((step_count + 1))
echo "end" >"$results/go.$step_count"
for _ in $(seq 300); do kill -0 "$qemu_pid" 2>/dev/null || break; sleep 0.1; done
kill "$qemu_pid" 2>/dev/null && echo "real-drivers: the guest did not power off"
wait "$qemu_pid" 2>/dev/null || true
qemu_pid=""
[[ "${ZELT_GUEST_CONSOLE:-}" == 1 ]] && cat "$run/console.log"

sed -n 's/^init: up after \(.*\)$/real-drivers: the guest reached its init script \1 after it started/p' "$run/console.log"
exec python3 tests/real-drivers/check.py "$run" "$firmware" "$((booted - started))" "$((SECONDS - started))"
