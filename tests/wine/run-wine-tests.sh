#!/bin/bash
# Tests of the real Win32 window: the shipped 32-bit ZELT_Update.exe (build/win32) under 32-bit
# Wine emulated by qemu-i386, worked by zelt_wine_driver.exe under wine64 (build/win64), with
# zelt-simulator playing the Base on a pseudo-terminal that is linked into the Wine prefix as
# COM7.
#
#   run-wine-tests.sh [WIN32_BUILD [WIN64_BUILD [SIMULATOR [LINUX_PROGRAM]]]]
#
# Defaults: build/win32, build/win64, build/linux/tools/simulator/zelt-simulator and the Linux
# program of the simulator's build (which replays a trace of the Windows program). Runs
# under xvfb-run when there is no display. A fresh Wine prefix is made in a temporary folder
# unless WINEPREFIX names one. ZELT_WINE_TESTS picks tests by name; ZELT_WINE_VERBOSE=1 shows
# the driver's steps of passed tests too. Exit status 0 when every test passed. Without
# qemu-i386 or 32-bit Wine it says so and stops: with status 1 in CI, else 0.
#
# The run never reaches this machine's own serial ports: it runs in a mount namespace whose
# /dev holds none of them (tools/machine-ports.sh), no program starts while a COM port of the
# prefix leads to one, no test presses Begin before the window lists the ports it set up, and
# no process of the run may hold one open (sampled from /proc every second).
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
PROGRAM_BUILD=$(realpath -m "${1:-$ROOT/build/win32}")
WIN_BUILD=$(realpath -m "${2:-$ROOT/build/win64}")
SIMULATOR=$(realpath -m "${3:-$ROOT/build/linux/tools/simulator/zelt-simulator}")
LINUX_PROGRAM=$(realpath -m "${4:-$(dirname "$SIMULATOR")/../../app/ZELT_Update}")

. "$HERE/wine-env.sh"
lacking=$(wine32_missing)
if [ -n "$lacking" ]; then
  echo "wine: $lacking"
  [ "${CI:-}" = true ] && exit 1
  exit 0
fi
keep_machine_ports_out_of_reach "$0" "$@"
exec </dev/null
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$PROGRAM_BUILD" "$WIN_BUILD" "$SIMULATOR" "$LINUX_PROGRAM"
fi

APP_DIR=$PROGRAM_BUILD/app
DRIVER=$WIN_BUILD/tests/wine/zelt_wine_driver.exe
COMPANION=$WIN_BUILD/tests/wine/zelt_fake_companion.exe
CATCHER=$WIN_BUILD/tests/wine/zelt_link_catcher.exe
CLOCK_PROBE=$PROGRAM_BUILD/tests/wine/zelt_clock_probe.exe
PLANTED_PROBE=$PROGRAM_BUILD/tests/wine/zelt_planted_probe.exe
SERIAL_PROBE=$PROGRAM_BUILD/tests/wine/zelt_serial_probe.exe
# 32-bit DLLs named like system DLLs that are no KnownDLLs; each leaves a marker when loaded.
PLANTED_DLLS="winmm.dll bcrypt.dll riched20.dll"
for file in "$APP_DIR/ZELT_Update.exe" "$DRIVER" "$COMPANION" "$CATCHER" "$CLOCK_PROBE" "$PLANTED_PROBE" "$SERIAL_PROBE" \
  $(printf "$PROGRAM_BUILD/tests/wine/%s " $PLANTED_DLLS) "$SIMULATOR" "$LINUX_PROGRAM"; do
  [ -e "$file" ] || { echo "missing $file"; exit 2; }
done

WORK=$(mktemp -d /tmp/zelt-wine-tests.XXXXXX)
export WINEPREFIX=${WINEPREFIX:-$WORK/prefix}

PRODUCT="Veltaro TQ9.1 Radio in ZQT Indicator"
TITLE="$PRODUCT Firmware Update"
ABOUT="About $PRODUCT Update"
ERROR_CAPTION="Firmware Update Error"
# The version and the firmware files as the build has them, from project(VERSION) and the description.
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$PROGRAM_BUILD/CMakeCache.txt")
DESCRIPTION_NAME=$(basename "$(sed -n 1p "$PROGRAM_BUILD/firmware-files.txt")")
FIRMWARE_NAME=$(basename "$(sed -n 2p "$PROGRAM_BUILD/firmware-files.txt")")
FIRMWARE=$APP_DIR/$FIRMWARE_NAME
# The package's checksum file beside the description.
CHECKSUM_NAME=Veltaro_TQ91_OBQ_ZQT.sha256
SC_CLOSE=61536
SC_MINIMIZE=61472
SC_RESTORE=61728
SIM_PID=
PROGRAM_PID=
# Wine's DLL overrides for the program alone, where a test wants others than the driver's.
PROGRAM_DLL_OVERRIDES=
# A program that shows no window within this time hung in its emulated start.
START_LIMIT_MS=30000

# What follows the open-failure message: the port has gone, or another program has it.
PORT_GONE='The port is no longer there. Plug the Base in and press "Refresh Serial Ports".'
PORT_HELD='Another program has the port open. Close it and try again.'
# The closing text of every failure message, with the maker's contact lines. A failed run's box
# ends with one more line, "Trace of this run: " and the trace's Windows path, which the driver's
# traced-box step checks by its form.
CLOSING=$'\n\nFirmware update terminated.\n\nIf some of the firmware file was transferred, the firmware in the '"$PRODUCT"$' may be corrupt.\n\nYou should retry the firmware update procedure.\n\nIf you continue to have problems, contact Quendrel Systems for support.\n     Office hours 8:00 AM - 5:00 PM CT, Mon - Fri\n     262-555-0143\n     support@quendrel.com\n     www.quendrel.com\n\n'

# Begin Update (button 1006) is pressed only after a "ports" step has found the ports that the
# test set up: a Wine server that started again would have put the machine's ports there.
steps_check_ports_before_begin() {
  local ports=
  while [ $# -gt 0 ]; do
    [ "$1" = ports ] && ports=1
    if [ "$1" = click ] && [ "${2:-}" = 1006 ] && [ -z "$ports" ]; then
      echo "the steps press Begin without a ports step before it"
      return 1
    fi
    shift
  done
}

# Runs the driver from the program's folder; its steps follow.
run_driver() {
  steps_check_ports_before_begin "$@" || return 1
  (cd "$APP_DIR" && WINEDEBUG=${DRIVE_WINEDEBUG:-$WINEDEBUG} timeout 180 wine64 "$DRIVER" "$@")
}

# Starts the shipped program from its folder with the words of COMMANDLINE, once no COM port
# of the prefix leads to a device of this machine; stops it if it still runs.
program_start() {
  wine_machine_ports_check || return 1
  (cd "$APP_DIR" && exec env WINELOADERNOEXEC=1 WINEDLLOVERRIDES="${PROGRAM_DLL_OVERRIDES:-$WINEDLLOVERRIDES}" \
    qemu-i386 -L / "$WINE32_PRELOADER" "$WINE32_LOADER" $1) &
  PROGRAM_PID=$!
  echo start >>"$WORK/starts"
}
program_stop() {
  [ -n "$PROGRAM_PID" ] || return 0
  kill -0 "$PROGRAM_PID" 2>/dev/null && kill -KILL "$PROGRAM_PID" 2>/dev/null
  wait "$PROGRAM_PID" 2>/dev/null
  PROGRAM_PID=
}

# drive start COMMANDLINE STEPS...: starts the program and has the driver attach to it and
# take the steps. Only a start that hung (no window within the limit, status 3) is tried once
# more, never a failure of what the program does.
drive() {
  [ "$1" = start ] || { run_driver "$@"; return; }
  local command=$2 status attempt
  shift 2
  steps_check_ports_before_begin "$@" || return 1
  for attempt in 1 2; do
    program_start "$command" || return 1
    run_driver attach "${command%% *}" "$START_LIMIT_MS" "$@"
    status=$?
    program_stop
    [ $status -eq 3 ] || return $status
    echo "$attempt" >>"$WORK/hung"
    echo "the program showed no window within $((START_LIMIT_MS / 1000)) s: its start hung (try $attempt of 2)"
  done
  return $status
}

# Starts the simulator with the given options; COM7 is linked to its pseudo-terminal.
simulator_start() {
  rm -f "$WORK/pty" "$WORK/image.bin"
  "$SIMULATOR" --pty-link "$WORK/pty" --image "$WORK/image.bin" --log "$WORK/sim.log" --once "$@" \
    >"$WORK/sim.out" 2>&1 &
  SIM_PID=$!
  for _ in $(seq 100); do [ -s "$WORK/pty" ] && break; sleep 0.05; done
}
simulator_stop() {
  [ -n "$SIM_PID" ] && kill "$SIM_PID" 2>/dev/null && wait "$SIM_PID" 2>/dev/null
  SIM_PID=
}
link_com7_to_simulator() { wine_link_com 7 "$(cat "$WORK/pty")"; }

# The received image is the firmware cut into 256-byte pages, the last one filled with 0xFF.
# image_matches_firmware [FIRMWARE IMAGE]: the shipped firmware and the simulator's image by default.
image_matches_firmware() {
  local firmware=${1:-$FIRMWARE} image=${2:-$WORK/image.bin} size pages padded
  size=$(stat -c %s "$firmware")
  pages=$(( (size + 255) / 256 ))
  padded=$WORK/expected.bin
  cp "$firmware" "$padded"
  head -c $(( pages * 256 - size )) /dev/zero | tr '\0' '\377' >>"$padded"
  cmp -s "$padded" "$image"
}

# The history of the runs, under the prefix's local application data, or under the folder
# that a test gave the program in its place (LOCAL_APPDATA, a Unix path).
LOCAL_APPDATA=
history_file() {
  if [ -n "$LOCAL_APPDATA" ]; then
    ls "$LOCAL_APPDATA/Quendrel Systems/ZELT_Update/history.csv" 2>/dev/null
  else
    ls "$WINEPREFIX"/drive_c/users/*/AppData/Local/"Quendrel Systems"/ZELT_Update/history.csv 2>/dev/null
  fi
}

# The run left its line: the columns of the header, the port, the firmware's SHA-256, success,
# and the firmware checked against the package's checksum file where the folder has one.
history_has_the_run() {
  local file header last sha check=unchecked
  [ -e "$APP_DIR/$CHECKSUM_NAME" ] && check=checked
  file=$(history_file) || { echo "no history.csv under the prefix's local application data"; return 1; }
  header=$(head -n 1 "$file" | tr -d '\r')
  [ "$header" = "start,duration_s,program_version,port,device,firmware_file,firmware_size,firmware_sha256,firmware_version,boot_loader_reply,pages_sent,pages_total,pages_resent,outcome,message,trace,run,firmware_check" ] ||
    { echo "history header: $header"; return 1; }
  last=$(tail -n 1 "$file" | tr -d '\r')
  sha=$(sha256sum "$FIRMWARE" | cut -d' ' -f1)
  case "$last" in
    *",$VERSION,COM7,"*",$FIRMWARE_NAME,$(stat -c %s "$FIRMWARE"),$sha,"*",KX-ZQT-1.05,157,157,0,success,"*",$check") ;;
    *) echo "history line: $last"; return 1 ;;
  esac
  ls "$(dirname "$file")"/traces/*_success.trace >/dev/null 2>&1 || { echo "no trace of the run"; return 1; }
}

test_full_update() {
  wine_settings_clear
  rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Local/"Quendrel Systems" ${LOCAL_APPDATA:+"$LOCAL_APPDATA/Quendrel Systems"}
  wine_serial_ports "Serial7=COM7"
  simulator_start
  link_com7_to_simulator
  drive start "ZELT_Update.exe /C7" window "$TITLE" 20000 \
    ports COM7 COM7 enabled 1006 1 \
    click 1006 wait-text 1006 "Cancel Update" 10000 enabled 2 0 enabled 1012 0 enabled 1016 0 \
    box "Firmware Update Complete" "The $PRODUCT firmware has been successfully updated.     " information 90000 \
    text 1011 "$PRODUCT firmware successfully updated" bold 1011 000000 0 \
    text 1007 "Boot loader version  =  KX-ZQT-1.05" \
    wait-text 1006 "Begin Update" 5000 enabled 2 1 enabled 1012 1 \
    click 2 exit 10000 || return 1
  simulator_stop
  image_matches_firmware || { echo "the image received differs from the firmware"; return 1; }
  [ "$(wine_settings_comport)" = "0x7" ] || { echo "ComPort is $(wine_settings_comport), not 0x7"; return 1; }
  history_has_the_run
}

test_wrong_version_reply() {
  wine_settings_clear
  wine_serial_ports "Serial7=COM7"
  simulator_start --version "KX-ZQT-1.04"
  link_com7_to_simulator
  drive start "ZELT_Update.exe /C7" window "$TITLE" 20000 ports COM7 COM7 click 1006 \
    traced-box "$ERROR_CAPTION" "Invalid version response from the $PRODUCT.     $CLOSING" warning 30000 \
    text 1011 "Firmware update failed" wait-text 1006 "Begin Update" 5000 click 2 exit 10000 || return 1
  simulator_stop
  [ "$(wine_settings_comport)" = "none" ] || { echo "ComPort was written after a failure"; return 1; }
}

test_port_missing() {
  wine_serial_ports "Serial7=COM7"
  wine_link_com 7
  drive start "ZELT_Update.exe /C7" window "$TITLE" 20000 ports COM7 COM7 click 1006 \
    traced-box "$ERROR_CAPTION" "Unable to open serial port COM7     "$'\n\n'"$PORT_GONE"$'\n\n' warning 10000 \
    text 1006 "Begin Update" enabled 2 1 click 2 exit 10000
}

# Another process has COM7 open without sharing. Wine refuses a second open only for files (a
# device such as the pseudo-terminals here is opened again), so COM7 is a plain file in this
# test: the program's open meets a sharing violation, as it meets access denied on Windows.
test_port_busy() {
  wine_serial_ports "Serial7=COM7"
  : >"$WORK/com7-held"
  wine_link_com 7 "$WORK/com7-held"
  wine32 "$SERIAL_PROBE" hold COM7 >"$WORK/holder.out" 2>&1 &
  local holder=$!
  for _ in $(seq 100); do grep -q held "$WORK/holder.out" && break; sleep 0.2; done
  grep -q held "$WORK/holder.out" || { cat "$WORK/holder.out"; kill "$holder"; return 1; }
  drive start "ZELT_Update.exe /C7" window "$TITLE" 20000 ports COM7 COM7 click 1006 \
    traced-box "$ERROR_CAPTION" "Unable to open serial port COM7     "$'\n\n'"$PORT_HELD"$'\n\n' warning 10000 \
    text 1006 "Begin Update" enabled 2 1 click 2 exit 10000
  local status=$?
  kill "$holder" 2>/dev/null
  wait "$holder" 2>/dev/null
  return $status
}

# The device control block and the table of open errors, in the Win32 half itself.
test_serial_checks() { wine32 "$SERIAL_PROBE" check; }

# Lower-case data counts, duplicates show once, COM150, COM07 and "COM 4" are not ports. A port
# button's tooltip names its device, and what the system knows of it after that.
test_port_list() {
  wine_serial_ports "A=COM3" "B=com7" "C=COM3" "D=COM150" "E=COM07" "F=COM 4" "G=COM10"
  drive start "ZELT_Update.exe /C7" window "$TITLE" 20000 \
    text 2001 COM3 text 2002 COM7 text 2003 COM10 visible 2004 0 enabled 2004 0 visible 2022 0 \
    checked 2001 0 checked 2002 1 checked 2003 0 tooltip 2002 '\\\\.\\COM7' 10000 \
    click 2001 checked 2001 1 click 1012 checked 2002 1 \
    click 2 exit 10000
}

test_no_port_list() {
  wine_no_serial_port_list
  drive start "ZELT_Update.exe" \
    box "ZELT_Update" "There are no serial ports installed on this computer.     " warning 20000 \
    window "$TITLE" 5000 visible 2001 0 enabled 1006 0 click 2 exit 10000
  local status=$?
  # The key lives below a volatile one and cannot be made again; a new server rebuilds it.
  wine_server_stop
  wine_server_start
  return $status
}

# The system menu entry and the button open the same About box; Enter never ends the window,
# the Close command of the system menu does while idle.
test_about_and_close() {
  wine_serial_ports "Serial7=COM7"
  drive start "ZELT_Update.exe" window "$TITLE" 20000 \
    syscommand 16 window "$ABOUT" 5000 text 1015 "Version 2.1.0.73" click 1 \
    window "$TITLE" 5000 click 1016 window "$ABOUT" 5000 key enter \
    window "$TITLE" 5000 key enter running 500 syscommand $SC_CLOSE exit 10000
}

# While armed, Done is disabled and neither Esc nor the Close command ends the window; after
# the cancel Esc does. (Wine gives no other program the system menu, so its greying is not
# read here.)
test_armed_cannot_end() {
  wine_serial_ports "Serial7=COM7"
  simulator_start --ready-on-key
  link_com7_to_simulator
  drive start "ZELT_Update.exe /C7" window "$TITLE" 20000 ports COM7 COM7 click 1006 \
    wait-text 1006 "Cancel Update" 10000 enabled 2 0 key esc syscommand $SC_CLOSE running 1500 \
    click 1006 wait-text 1006 "Begin Update" 10000 enabled 2 1 key esc exit 10000 || return 1
  simulator_stop
}

# The port is held by the companion test program: it is asked to let go (1001), the port is
# free when it has, and it hears that the port is free again after the run (1002).
test_companion_hand_off() {
  wine_settings_clear
  wine_serial_ports "Serial7=COM7"
  wine_link_com 7
  simulator_start
  (cd "$WORK" && wine64 "$COMPANION" "Quendrel Serial Test Program - COM7" 120 >"$WORK/companion.out" 2>&1) &
  local companion=$!
  for _ in $(seq 200); do grep -q ready "$WORK/companion.out" 2>/dev/null && break; sleep 0.05; done
  ( for _ in $(seq 600); do
      if grep -q "notice 1001 7" "$WORK/companion.out"; then link_com7_to_simulator; exit 0; fi
      sleep 0.05
    done ) &
  local watcher=$!
  drive start "ZELT_Update.exe /C7" window "$TITLE" 20000 ports COM7 COM7 click 1006 \
    box "Firmware Update Complete" "The $PRODUCT firmware has been successfully updated.     " information 90000 \
    wait-text 1006 "Begin Update" 20000 click 2 exit 10000
  local status=$?
  wait "$watcher"
  sleep 0.5
  kill "$companion" 2>/dev/null; wait "$companion" 2>/dev/null
  simulator_stop
  echo "companion heard: $(tr '\r\n' '  ' <"$WORK/companion.out")"
  [ $status -eq 0 ] || return 1
  [ "$(grep -c notice "$WORK/companion.out")" = 2 ] && grep -q "notice 1002 7" "$WORK/companion.out" ||
    { echo "the companion did not hear 1001 then 1002 for port 7"; return 1; }
  [ "$(grep notice "$WORK/companion.out" | head -1 | tr -d '\r')" = "notice 1001 7" ] || return 1
}

# The logo's white surround takes the window's colour while the white inside its border stays
# white, in a square as wide as the frame that marked its place; the usage and logo lines are
# bold dark red, the status lines keep the window's look. The logo is back once the window
# has been minimised and restored.
test_window_look() {
  wine_serial_ports "Serial7=COM7"
  drive start "ZELT_Update.exe" window "$TITLE" 20000 visible 1046 0 \
    square-pixel 1046 50 0 0 btnface 6 square-pixel 1046 50 0 25 btnface 6 \
    square-pixel 1046 50 49 49 btnface 6 square-pixel 1046 50 10 8 FFFFFF 6 \
    square-pixel 1046 50 3 20 182858 40 square-pixel 1046 50 25 46 182858 40 \
    bold 1017 C00000 1 bold 1032 C00000 1 bold 1008 000000 0 \
    syscommand $SC_MINIMIZE sleep 500 syscommand $SC_RESTORE square-pixel 1046 50 10 8 FFFFFF 6 \
    click 2 exit 10000
}

# The About box shows the contact details whole, the links over the window's colour. Only a
# press of the left button on a link opens it, with the desktop's program for it (the link as
# one argument); the focus goes back to OK and the box stays open. Tab keeps the focus on OK.
test_about_links() {
  local links=$WORK/links.txt
  rm -f "$links"
  wine_link_handler mailto "$CATCHER" "$links"
  wine_link_handler http "$CATCHER" "$links"
  wine_serial_ports "Serial7=COM7"
  drive start "ZELT_Update.exe" window "$TITLE" 20000 click 1016 window "$ABOUT" 5000 \
    text 1045 262-555-0143 text 1044 262-555-0144 text 1042 "8:00 AM - 5:00 PM CT, Mon - Fri" \
    text 1081 www.quendrel.com text 1082 sales@quendrel.com text 1083 support@quendrel.com \
    fits 1045 fits 1044 fits 1042 fits 1043 fits 1081 fits 1082 fits 1083 \
    control-pixel 1081 -2 2 btnface 6 control-pixel 1083 -2 2 btnface 6 \
    mouse 1082 move mouse 1082 rdown mouse 1082 up mouse 1083 move sleep 1000 \
    mouse 1082 down mouse 1082 up focus 1 mouse 1083 down mouse 1083 up focus 1 \
    mouse 1081 down mouse 1081 up focus 1 key tab focus 1 key tab focus 1 \
    running 500 window "$ABOUT" 1000 \
    click 1 window "$TITLE" 5000 click 2 exit 10000 || return 1
  for _ in $(seq 100); do [ "$(wc -l <"$links" 2>/dev/null)" = 3 ] && break; sleep 0.1; done
  sleep 1
  local subject='?Subject=Firmware Update Program' opened
  local expected="http://www.quendrel.com
mailto:sales@quendrel.com$subject
mailto:support@quendrel.com$subject"
  opened=$(tr -d '\r' <"$links" 2>/dev/null | LC_ALL=C sort)
  echo "links opened:"; echo "$opened"
  [ "$opened" = "$expected" ] || { echo "expected:"; echo "$expected"; return 1; }
}

# DLLs named like system DLLs beside the program, preferred over Wine's own as Windows' search
# order prefers them: the probe shows that a bare-name load takes them, the program loads
# none of them and its full update passes.
test_planted_dlls() {
  local folder=$WORK/planted dll status
  rm -rf "$folder" && mkdir "$folder"
  cp "$APP_DIR/ZELT_Update.exe" "$APP_DIR/$DESCRIPTION_NAME" "$FIRMWARE" "$PLANTED_PROBE" "$folder/"
  for dll in $PLANTED_DLLS; do cp "$PROGRAM_BUILD/tests/wine/$dll" "$folder/"; done
  local overrides="$WINEDLLOVERRIDES;winmm,bcrypt,riched20=n,b"
  (cd "$folder" && WINEDLLOVERRIDES=$overrides wine32 zelt_planted_probe.exe $PLANTED_DLLS) || return 1
  for dll in $PLANTED_DLLS; do
    [ -e "$folder/$dll.loaded" ] || { echo "the probe loaded $dll without a marker: the test sees nothing"; return 1; }
  done
  rm -f "$folder"/*.loaded
  local app_dir=$APP_DIR
  APP_DIR=$folder PROGRAM_DLL_OVERRIDES=$overrides
  test_full_update
  status=$?
  APP_DIR=$app_dir PROGRAM_DLL_OVERRIDES=
  for dll in $PLANTED_DLLS; do
    [ ! -e "$folder/$dll.loaded" ] || { echo "the program loaded the planted $dll"; status=1; }
  done
  return $status
}

# Names that the ANSI code page (1252 under en_US.UTF-8) cannot hold: the program lies in
# C:\测试 Ünïcode\ and the local application data folder is C:\Local 测试 Ωμέγα. The full update
# passes and its history is written there. Wine maps Unix paths through the locale, so the
# programs run under en_US.UTF-8.
UNICODE_PROGRAM_FOLDER='测试 Ünïcode'
UNICODE_APPDATA_FOLDER='Local 测试 Ωμέγα'
SHELL_FOLDERS='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
test_unicode_folders() {
  locale -a | grep -qix 'en_US.utf8' || { echo "no en_US.UTF-8 locale: see tools/install-deps.sh --windows"; return 1; }
  local -x LC_ALL=en_US.UTF-8
  local folder=$WINEPREFIX/drive_c/$UNICODE_PROGRAM_FOLDER app_dir=$APP_DIR status
  rm -rf "$folder" && mkdir "$folder" && mkdir -p "$WINEPREFIX/drive_c/$UNICODE_APPDATA_FOLDER"
  cp "$APP_DIR/ZELT_Update.exe" "$APP_DIR/$DESCRIPTION_NAME" "$FIRMWARE" "$folder/"
  wine64 reg add "$SHELL_FOLDERS" /v "Local AppData" /t REG_EXPAND_SZ /d "C:\\$UNICODE_APPDATA_FOLDER" /f >/dev/null
  APP_DIR=$folder LOCAL_APPDATA=$WINEPREFIX/drive_c/$UNICODE_APPDATA_FOLDER
  test_full_update
  status=$?
  APP_DIR=$app_dir LOCAL_APPDATA=
  wine64 reg add "$SHELL_FOLDERS" /v "Local AppData" /t REG_EXPAND_SZ /d '%USERPROFILE%\AppData\Local' /f >/dev/null
  [ -z "$(history_file)" ] || { echo "the history went to the prefix's own local application data"; status=1; }
  return $status
}

# A description file's texts are shown as UTF-8 where they are valid UTF-8, else in the ANSI
# code page (1252 under en_US.UTF-8) as before: "Müller" in both encodings. The driver reads
# the window's text in that code page too.
test_description_texts() {
  locale -a | grep -qix 'en_US.utf8' || { echo "no en_US.UTF-8 locale: see tools/install-deps.sh --windows"; return 1; }
  local -x LC_ALL=en_US.UTF-8
  local folder=$WORK/texts app_dir=$APP_DIR status=0 encoding
  rm -rf "$folder" && mkdir "$folder"
  cp "$APP_DIR/ZELT_Update.exe" "$FIRMWARE" "$folder/"
  wine_serial_ports "Serial7=COM7"
  APP_DIR=$folder
  for encoding in UTF-8 CP1252; do
    { printf 'TQ9.1 ZQT 1.07 Müller\r\n' | iconv -f UTF-8 -t "$encoding"; printf '%s\r\n' "$FIRMWARE_NAME"; } \
      >"$folder/$DESCRIPTION_NAME"
    drive start "ZELT_Update.exe" window "$TITLE" 20000 \
      text 1009 "Firmware version  =  TQ9.1 ZQT 1.07 Müller" click 2 exit 10000 || { echo "written in $encoding"; status=1; }
  done
  APP_DIR=$app_dir
  return $status
}

# A folder of its own holding a copy of the shipped program and its package.
package_copy() {
  rm -rf "$1" && mkdir "$1"
  cp "$APP_DIR/ZELT_Update.exe" "$APP_DIR/$DESCRIPTION_NAME" "$APP_DIR/$CHECKSUM_NAME" "$FIRMWARE" "$1/"
}

# A firmware changed by one byte beside the package's checksum file is refused at start: the
# window stays disabled.
test_checksum_mismatch() {
  local folder=$WORK/mismatch app_dir=$APP_DIR status
  package_copy "$folder"
  python3 -c 'import sys; p = sys.argv[1]; b = bytearray(open(p, "rb").read()); b[1000] ^= 0x20; open(p, "wb").write(b)' \
    "$folder/$FIRMWARE_NAME"
  wine_serial_ports "Serial7=COM7"
  APP_DIR=$folder
  drive start "ZELT_Update.exe /C7" \
    box "$PRODUCT Update" "The firmware file does not match the package's checksum file:     "$'\n'"     $FIRMWARE_NAME     "$'\n\n'"The package should be copied again."$'\n\n'"Firmware update will be disabled." warning 20000 \
    window "$TITLE" 5000 enabled 1006 0 click 2 exit 10000
  status=$?
  APP_DIR=$app_dir
  return $status
}

# Starts a simulator of its own for a test with two: NAME names its files in WORK (pty-NAME,
# image-NAME.bin, sim-NAME.log), standard input comes from the file INPUT; its process id is
# left in SIM_PIDS.
SIM_PIDS=
simulator_named() {
  local name=$1 input=$2
  shift 2
  rm -f "$WORK/pty-$name" "$WORK/image-$name.bin"
  "$SIMULATOR" --pty-link "$WORK/pty-$name" --image "$WORK/image-$name.bin" --log "$WORK/sim-$name.log" --once "$@" \
    <"$input" >"$WORK/sim-$name.out" 2>&1 &
  SIM_PIDS="$SIM_PIDS $!"
  for _ in $(seq 100); do [ -s "$WORK/pty-$name" ] && break; sleep 0.05; done
}

# Waits until the driver's output shows that it has begun STEP.
driver_reached() {
  for _ in $(seq 1200); do grep -q "^- $2 " "$1" 2>/dev/null && return 0; sleep 0.1; done
  echo "the driver never reached $2:"; cat "$1"; return 1
}

# Two copies of the shipped program in two folders with two firmwares: A is armed on COM7 (its
# module waits for Enter) while B presses Begin on COM8 and runs to the end; then A's module
# goes ready. Each module gets exactly its own firmware, and each history line is its own.
test_two_copies() {
  local a=$WORK/copy-a b=$WORK/copy-b keys=$WORK/keys-a key program_a program_b driver_a status_a status_b=1
  wine_settings_clear
  rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Local/"Quendrel Systems"
  package_copy "$a"
  package_copy "$b"
  python3 -c 'import sys; p = sys.argv[1]; b = open(p, "rb").read(); open(p, "wb").write(b[::-1])' "$b/$FIRMWARE_NAME"
  (cd "$b" && sha256sum "$FIRMWARE_NAME" "$DESCRIPTION_NAME" >"$CHECKSUM_NAME")
  cmp -s "$a/$FIRMWARE_NAME" "$b/$FIRMWARE_NAME" && { echo "the two firmwares are the same"; return 1; }
  wine_serial_ports "Serial7=COM7" "Serial8=COM8"
  rm -f "$keys" && mkfifo "$keys" && exec {key}<>"$keys"
  simulator_named a "$keys" --ready-on-key
  simulator_named b /dev/null
  wine_link_com 7 "$(cat "$WORK/pty-a")"
  wine_link_com 8 "$(cat "$WORK/pty-b")"
  APP_DIR=$a program_start "ZELT_Update.exe /C7" || return 1
  program_a=$PROGRAM_PID
  (cd "$a" && WINEDEBUG=$WINEDEBUG timeout 400 wine64 "$DRIVER" attach ZELT_Update.exe "$START_LIMIT_MS" \
    window "$TITLE" 20000 ports COM7,COM8 COM7 click 1006 wait-text 1006 "Cancel Update" 10000 \
    box "Firmware Update Complete" "The $PRODUCT firmware has been successfully updated.     " information 300000 \
    wait-text 1006 "Begin Update" 5000 click 2 exit 10000) >"$WORK/driver-a.out" 2>&1 &
  driver_a=$!
  if driver_reached "$WORK/driver-a.out" box; then
    (cd "$b" && WINEDEBUG=$WINEDEBUG timeout 300 wine64 "$DRIVER" attach-new ZELT_Update.exe "$START_LIMIT_MS" \
      window "$TITLE" 20000 ports COM7,COM8 COM8 click 1006 \
      box "Firmware Update Complete" "The $PRODUCT firmware has been successfully updated.     " information 120000 \
      wait-text 1006 "Begin Update" 5000 click 2 exit 10000) >"$WORK/driver-b.out" 2>&1 &
    local driver_b=$!
    driver_reached "$WORK/driver-b.out" attach-new && APP_DIR=$b program_start "ZELT_Update.exe /C8"
    program_b=$PROGRAM_PID
    wait "$driver_b"
    status_b=$?
    echo "copy B:"; cat "$WORK/driver-b.out"
  fi
  echo >&"$key"
  wait "$driver_a"
  status_a=$?
  echo "copy A:"; cat "$WORK/driver-a.out"
  exec {key}>&-
  PROGRAM_PID=$program_a program_stop
  PROGRAM_PID=${program_b:-} program_stop
  for pid in $SIM_PIDS; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  SIM_PIDS=
  [ $status_a -eq 0 ] && [ $status_b -eq 0 ] || return 1
  image_matches_firmware "$a/$FIRMWARE_NAME" "$WORK/image-a.bin" || { echo "module A did not get A's firmware"; return 1; }
  image_matches_firmware "$b/$FIRMWARE_NAME" "$WORK/image-b.bin" || { echo "module B did not get B's firmware"; return 1; }
  local file lines
  file=$(history_file) || { echo "no history.csv"; return 1; }
  lines=$(tail -n 2 "$file" | tr -d '\r')
  echo "history:"; echo "$lines"
  case "$(sed -n 1p <<<"$lines")" in
    *",COM8,"*",$(sha256sum <"$b/$FIRMWARE_NAME" | cut -d' ' -f1),"*",success,"*",checked") ;;
    *) echo "B's history line is not its own"; return 1 ;;
  esac
  case "$(sed -n 2p <<<"$lines")" in
    *",COM7,"*",$(sha256sum <"$a/$FIRMWARE_NAME" | cut -d' ' -f1),"*",success,"*",checked") ;;
    *) echo "A's history line is not its own"; return 1 ;;
  esac
}

# The trace of a full update by the shipped 32-bit program, replayed by the simulator against the
# Linux program in the terminal host (its port map names the replay's line as COM7): the same
# writes, and the program succeeds as the recorded run did.
test_trace_replays() {
  test_full_update || return 1
  local trace home=$WORK/replay status replay
  trace=$(ls -t "$(dirname "$(history_file)")"/traces/*_success.trace | head -n 1)
  echo "trace: $trace"
  rm -rf "$home" && mkdir -p -m 700 "$home/config/Quendrel Systems" "$home/state" "$home/tmp"
  rm -f "$WORK/pty-replay"
  "$SIMULATOR" --pty-link "$WORK/pty-replay" --log "$WORK/replay.log" --replay "$trace" >"$WORK/replay.out" 2>&1 &
  replay=$!
  for _ in $(seq 100); do [ -s "$WORK/pty-replay" ] && break; sleep 0.05; done
  echo "COM7=$(cat "$WORK/pty-replay")" >"$home/config/Quendrel Systems/serial-ports.conf"
  env -u XDG_RUNTIME_DIR ZELT_UPDATE_HOST=terminal XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" \
    TMPDIR="$home/tmp" timeout 300 "$LINUX_PROGRAM" /C7 </dev/null >"$WORK/linux.out" 2>&1
  status=$?
  wait "$replay"
  local replayed=$?
  echo "the Linux program ended with $status:"; cat "$WORK/linux.out"
  echo "the replay ended with $replayed:"; cat "$WORK/replay.out"
  [ $status -eq 0 ] && [ $replayed -eq 0 ] && grep -q "^replayed: the same writes, outcome success$" "$WORK/replay.out"
}

# The clock's waits are never shorter than asked (their overshoot is printed for the record).
test_clock_never_short() { wine32 "$CLOCK_PROBE" 20; }

# The check that runs before each start and after each test: a com1 link planted to the
# machine's /dev/ttyS0 fails it, and so do a SERIALCOMM value that lists that COM1 and a port
# of Wine's own list named by a device path; links to a pseudo-terminal and to a file pass.
# Nothing is opened. The run's /dev holds none of the machine's serial ports where the
# namespace could be had.
test_machine_port_check() {
  local out status=0
  wine_serial_ports "Serial1=COM1" "Serial7=COM7"
  simulator_start
  link_com7_to_simulator
  : >"$WORK/com8-file"
  wine_link_com 8 "$WORK/com8-file"
  wine_machine_ports_check || { echo "the check fails on a pseudo-terminal and a file"; status=1; }
  wine_link_com 1 /dev/ttyS0
  wine64 reg add 'HKLM\Software\Wine\Ports' /v COM2 /d /dev/ttyUSB0 /f >/dev/null
  out=$(wine_machine_ports_check) && { echo "the check passes a com1 link to /dev/ttyS0"; status=1; }
  echo "$out"
  for where in "dosdevices/com1 -> /dev/ttyS0" "SERIALCOMM Serial1 = COM1" "Wine\Ports COM2 = /dev/ttyUSB0"; do
    grep -qF "$where: leads to /dev/tty" <<<"$out" || { echo "not named: $where"; status=1; }
  done
  grep -q "com7\|com8\|Serial7" <<<"$out" && { echo "the test's own ports were named"; status=1; }
  wine_link_com 1
  wine_link_com 8
  wine64 reg delete 'HKLM\Software\Wine\Ports' /v COM2 /f >/dev/null
  wine_machine_ports_check || status=1
  simulator_stop
  local nodes
  nodes=$(machine_serial_nodes)
  if [ -n "$nodes" ]; then
    echo "this machine's serial ports are in reach of the run: $nodes"
    [ "${CI:-}" = true ] && status=1
  fi
  return $status
}

TESTS="test_full_update test_wrong_version_reply test_port_missing test_port_list test_no_port_list
test_about_and_close test_armed_cannot_end test_companion_hand_off test_window_look test_about_links
test_clock_never_short test_planted_dlls test_unicode_folders test_description_texts test_port_busy
test_serial_checks test_checksum_mismatch test_two_copies test_trace_replays test_machine_port_check"
if [ -n "${ZELT_WINE_TESTS:-}" ]; then TESTS=$ZELT_WINE_TESTS; fi

echo "Wine prefix $WINEPREFIX"
nodes=$(machine_serial_nodes)
echo "serial ports of this machine in the run's /dev: ${nodes:-none}"
wine_prefix_create
wine_server_start
# Every second, the devices of this machine that a process of the run holds open.
( while :; do machine_devices_held "WINEPREFIX=$WINEPREFIX" >>"$WORK/held"; echo >>"$WORK/samples"; sleep 1; done ) &
sampler=$!
failed=0
passed=0
hung=0
for test in $TESTS; do
  started=$(date +%s)
  echo "=== $test"
  "$test" >"$WORK/$test.log" 2>&1
  status=$?
  wine_machine_ports_check >>"$WORK/$test.log" 2>&1 || status=1
  if [ $status -eq 0 ]; then
    passed=$((passed + 1))
    echo "    passed ($(( $(date +%s) - started )) s)"
    [ -n "${ZELT_WINE_VERBOSE:-}" ] && sed 's/^/    | /' "$WORK/$test.log"
  else
    failed=$((failed + 1))
    echo "    FAILED ($(( $(date +%s) - started )) s)"
    sed 's/^/    | /' "$WORK/$test.log"
  fi
  simulator_stop
  program_stop
  hung_now=$(cat "$WORK/hung" 2>/dev/null | wc -l)
  [ "$hung_now" -gt "$hung" ] && echo "    the program's start hung $((hung_now - hung)) time(s) in this test"
  hung=$hung_now
done
wine_server_stop
kill "$sampler" 2>/dev/null
wait "$sampler" 2>/dev/null
echo "starts of the program: $(cat "$WORK/starts" 2>/dev/null | wc -l), hung: $hung"
if [ -s "$WORK/held" ]; then
  echo "processes of the run held devices of this machine open:"
  sort -u "$WORK/held" | sed 's/^/    /'
  failed=$((failed + 1))
else
  echo "no process of the run held a device of this machine open ($(wc -l <"$WORK/samples") samples of /proc)"
fi
echo "wine: $passed passed, $failed failed"
[ $failed -eq 0 ] && rm -rf "$WORK"
[ $failed -eq 0 ]
