#!/bin/bash
# The guest's side of the real-drivers stage, run as root in the host's tree (read-only, with
# tmpfs for /tmp): it makes an ordinary user in group dialout and runs ZELT_Update as that user,
# one step at a time as the host asks for it in the results folder:
#   go.N   "NAME MODE DEVICE [PROGRAM]"  (MODE: list, update, second, modem-lines; or "end";
#          PROGRAM in place of the built one, a copy beside another firmware)
#   done.N written when step N has ended; its output, status and record are beside it.
set -u
results=$1
. "$results/guest.conf"
user=zelt
uid=4242

# The user, in dialout: the host's files with one line each more, mounted over its own.
grep -v "^$user:" /etc/passwd >/tmp/passwd
echo "$user:x:$uid:$uid::/tmp/home:/bin/sh" >>/tmp/passwd
awk -F: -v OFS=: -v user="$user" '$1 == user { next } $1 == "dialout" { $4 = $4 == "" ? user : $4 "," user } { print }' \
  /etc/group >/tmp/group
echo "$user:x:$uid:" >>/tmp/group
mount -o bind /tmp/passwd /etc/passwd
mount -o bind /tmp/group /etc/group
home=/tmp/home
mkdir -p "$home/config" "$home/state" "$home/tmp"
chown -R "$uid:$uid" "$home"
state="$home/state/Quendrel Systems/ZELT_Update"
portmap="$home/config/Quendrel Systems/serial-ports.conf"

# Without udev, the device nodes are root's alone: give them to dialout as udev would.
device_ready() {
  local device=$1 name=${1#/dev/} i
  for i in $(seq 200); do
    [[ -c "$device" && -e "/sys/class/tty/$name/device" ]] && break
    sleep 0.1
  done
  [[ -c "$device" ]] || return 1
  chgrp dialout "$device" && chmod 660 "$device"
}

# What the driver holds for the low-latency request: ftdi_sio's timer, the 8250's port flags.
driver_state() {
  local name=${1#/dev/}
  if [[ -e "/sys/bus/usb-serial/devices/$name/latency_timer" ]]; then
    echo "latency_timer $(cat "/sys/bus/usb-serial/devices/$name/latency_timer" 2>/dev/null)"
  else
    echo "flags $(cat "/sys/class/tty/$name/flags" 2>/dev/null)"
  fi
}

# Run in a subshell: the process is then the program itself, whose id the steps watch.
as_user() {
  exec setpriv --reuid=$uid --regid=$uid --init-groups env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 \
    ZELT_UPDATE_HOST=terminal XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" TMPDIR="$home/tmp" "$@"
}
program_as_user() { as_user "${step_program:-$program}" "$@" </dev/null; }

# The UART's modem control register (base + 4; bit 0 DTR, bit 1 RTS) as the hardware holds it,
# read through /dev/port: reading it changes nothing.
uart_mcr() {
  local base value
  read -r base <"/sys/class/tty/${1#/dev/}/port"
  value=$(busybox dd if=/dev/port bs=1 skip=$((base + 4)) count=1 2>/dev/null | busybox od -An -tx1)
  echo "${value// /}"
}

com_of() { sed -n "s|^COM\([0-9]*\)=$1\$|\1|p" "$portmap" | head -1; }

holds() { ls -l "/proc/$1/fd" 2>/dev/null | grep -q " -> $2\$"; }

run_step() {
  local name=$1 mode=$2 device=$3 step_program=$4 out="$results/$1" com pid first status moment lines speed from to
  rm -rf "$state/traces"
  case "$mode" in
    list)
      device_ready /dev/ttyS1; device_ready /dev/ttyUSB0
      (program_as_user) >"$out.out" 2>&1
      echo $? >"$out.status"
      cp "$portmap" "$out.portmap" 2>/dev/null ;;
    update)
      device_ready "$device" || { echo "no $device" >"$out.out"; echo 99 >"$out.status"; return; }
      com=$(com_of "$device")
      driver_state "$device" | sed 's/^/before /' >"$out.driver"
      (program_as_user "/C$com") >"$out.out" 2>&1 &
      pid=$!
      while kill -0 "$pid" 2>/dev/null; do
        holds "$pid" "$device" && driver_state "$device" | sed 's/^/during /' >>"$out.driver"
        sleep 0.2
      done
      wait "$pid"
      echo $? >"$out.status"
      driver_state "$device" | sed 's/^/after /' >>"$out.driver" ;;
    second)
      device_ready "$device" || { echo "no $device" >"$out.out"; echo 99 >"$out.status"; return; }
      com=$(com_of "$device")
      (program_as_user "/C$com") >"$out.first" 2>&1 &
      first=$!
      for _ in $(seq 300); do holds "$first" "$device" && break; sleep 0.1; done
      echo "$first" >"$out.holder"
      (program_as_user "/C$com") >"$out.out" 2>&1
      echo $? >"$out.status"
      kill -TERM "$first"
      wait "$first"
      echo $? >"$out.first.status" ;;
    modem-lines)
      # The probe stops at each moment; the hardware's register is read there, then it goes on.
      device_ready "$device" || { echo "no $device" >"$out.out"; echo 99 >"$out.status"; return; }
      com=$(com_of "$device")
      coproc probe { as_user "$modem_line_probe" "$com" 2>&1; }
      # Bash drops the coprocess's names when it ends: its descriptors and id are kept apart.
      pid=$probe_PID
      exec {from}<&"${probe[0]}" {to}>&"${probe[1]}"
      while read -r moment lines speed <&"$from"; do
        echo "$moment $lines $speed $(uart_mcr "$device")" >>"$out.out"
        echo >&"$to"
      done
      exec {from}<&- {to}>&-
      wait "$pid"
      echo $? >"$out.status" ;;
  esac
  mkdir -p "$out.state"
  cp -r "$state/." "$out.state/" 2>/dev/null
}

for step in $(seq 1000); do
  until [[ -e "$results/go.$step" ]]; do sleep 0.1; done
  read -r name mode device step_program <"$results/go.$step"
  [[ "$name" == end ]] && break
  run_step "$name" "$mode" "$device" "$step_program"
  touch "$results/done.$step"
done
