# Helpers for running ZELT_Update.exe under Wine; sourced by the scripts beside it.
# WINEPREFIX must be set by the caller. The shipped program is 32-bit and this kernel runs no
# 32-bit code, so 32-bit Wine runs under qemu-i386; the test programs run under wine64. Both
# use the one 64-bit Wine server, and so see each other's windows and processes.

if ! command -v wine64 >/dev/null 2>&1 && [ -x /usr/lib/wine/wine64 ]; then
  PATH=/usr/lib/wine:$PATH  # Debian's wine64 package alone puts its programs here
fi
export PATH
WINE32_LOADER=/usr/lib/wine/wine
WINE32_PRELOADER=/usr/lib/wine/wine-preloader.static
WINE32_DLLS=/usr/lib/i386-linux-gnu/wine/i386-windows
export WINESERVER=/usr/lib/wine/wineserver64
# No Mono or Gecko downloads, no debug chatter.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=${WINEDEBUG:--all}
. "$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tools" && pwd)/machine-ports.sh"

# Says in one line what the shipped program needs and this machine lacks; nothing when all is there.
wine32_missing() {
  local lacking=()
  command -v qemu-i386 >/dev/null 2>&1 || lacking+=("qemu-i386 (qemu-user)")
  [ -x "$WINE32_LOADER" ] && [ -d "$WINE32_DLLS" ] || lacking+=("32-bit Wine (wine32:i386)")
  [ -x "$WINE32_PRELOADER" ] || lacking+=("32-bit Wine preloader (wine32-preloader:i386)")
  [ -x "$WINESERVER" ] || lacking+=("wine64")
  [ ${#lacking[@]} -eq 0 ] && return
  local list
  printf -v list '%s, ' "${lacking[@]}"
  echo "the shipped 32-bit program cannot run here: no ${list%, }; see tools/install-deps.sh --windows"
}

# Runs a 32-bit Windows program (the shipped ZELT_Update.exe) with its arguments. The loader
# would exec itself again through the preloader, which this kernel cannot run, so the emulator
# runs the preloader; without it Wine probes its address space range by range, which takes
# two minutes under the emulator.
# It starts only when no COM port of the prefix leads to a device of this machine.
wine32() {
  wine_machine_ports_check || return 1
  WINELOADERNOEXEC=1 qemu-i386 -L / "$WINE32_PRELOADER" "$WINE32_LOADER" "$@"
}

# The device map of serial ports is rebuilt whenever the Wine server starts; a persistent
# server keeps the values that the tests write until wine_server_stop.
# A server that starts links the machine's serial ports it finds as COM1, COM2...: where they
# could not be kept out of reach, those links and their values are removed again.
wine_server_start() {
  wineserver -p >/dev/null 2>&1
  wine_machine_ports_unlink
}
wine_server_stop() { wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1; }

# Creates the prefix if needed. Windows are placed in a virtual desktop: without a window
# manager under Xvfb, Wine would wait on each hidden window for a state that never comes.
wine_prefix_create() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wine64 wineboot --init >/dev/null 2>&1
  fi
  # wineboot cannot start its 32-bit half here, which would fill syswow64 with the 32-bit DLLs.
  if [ -d "$WINE32_DLLS" ] && [ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; then
    cp -n "$WINE32_DLLS"/* "$WINEPREFIX/drive_c/windows/syswow64/"
  fi
  # Debian's wine64 does not find its own fonts; Marlett draws the title bar's buttons.
  if [ -d /usr/share/wine/fonts ]; then
    cp -n /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  fi
  wine64 reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
  wine64 reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null
  # The desktop that wineboot started is not a virtual one; the next server starts one.
  wine_server_stop
}

# Replaces the values of HKLM\Hardware\DeviceMap\SERIALCOMM with NAME=DATA pairs.
wine_serial_ports() {
  local key='HKLM\Hardware\DeviceMap\SERIALCOMM' pair
  wine64 reg delete "$key" /va /f >/dev/null 2>&1
  wine64 reg add "$key" /f >/dev/null
  for pair in "$@"; do
    wine64 reg add "$key" /v "${pair%%=*}" /d "${pair#*=}" /f >/dev/null
  done
}

# The COM ports of the prefix as "WHERE<tab>PATH" lines: each dosdevices/com* link with the
# path it leads to, each SERIALCOMM value with its port's link (or the path it names), and each
# port of HKLM\Software\Wine\Ports, which the server links again at every start.
wine_com_ports() {
  local link name data number
  for link in "$WINEPREFIX"/dosdevices/com*; do
    [ -L "$link" ] && printf 'dosdevices/%s -> %s\t%s\n' "${link##*/}" "$(readlink "$link")" "$link"
  done
  wine64 reg query 'HKLM\Hardware\DeviceMap\SERIALCOMM' 2>/dev/null | tr -d '\r' |
    sed -n 's/^    \(.*\)    REG_[A-Z_]*    \(.*\)$/\1\t\2/p' | while IFS=$'\t' read -r name data; do
      number=$(sed -n 's/^[Cc][Oo][Mm]\([0-9][0-9]*\)$/\1/p' <<<"$data")
      if [ -n "$number" ]; then
        printf 'SERIALCOMM %s = %s\t%s\n' "$name" "$data" "$WINEPREFIX/dosdevices/com$number"
      else
        printf 'SERIALCOMM %s = %s\t%s\n' "$name" "$data" "$data"
      fi
    done
  wine64 reg query 'HKLM\Software\Wine\Ports' 2>/dev/null | tr -d '\r' |
    sed -n 's/^    \(.*\)    REG_SZ    \(.*\)$/\1\t\2/p' | while IFS=$'\t' read -r name data; do
      printf 'Wine\\Ports %s = %s\t%s\n' "$name" "$data" "$data"
    done
}

# Fails, naming each, when a COM port of the prefix leads to a device of this machine: a test
# port is a pseudo-terminal of the simulator or a file that a test holds, never one of those.
wine_machine_ports_check() {
  local where path found=0
  while IFS=$'\t' read -r where path; do
    if [ -n "$path" ] && machine_device "$path"; then
      echo "$where: leads to $(readlink -m -- "$path"), a device of this machine; no program is started on such a prefix"
      found=1
    fi
  done < <(wine_com_ports)
  return $found
}

# Removes the links and SERIALCOMM values that lead to the machine's devices.
wine_machine_ports_unlink() {
  local link
  for link in "$WINEPREFIX"/dosdevices/com*; do
    [ -L "$link" ] && machine_device "$link" || continue
    rm -f "$link"
    wine64 reg query 'HKLM\Hardware\DeviceMap\SERIALCOMM' 2>/dev/null | tr -d '\r' |
      sed -n "s/^    \\(.*\\)    REG_SZ    ${link##*/}\$/\\1/Ip" | while read -r name; do
        wine64 reg delete 'HKLM\Hardware\DeviceMap\SERIALCOMM' /v "$name" /f >/dev/null 2>&1
      done
  done
}

# Removes the whole key: the registry has no list of serial ports at all.
wine_no_serial_port_list() { wine64 reg delete 'HKLM\Hardware\DeviceMap\SERIALCOMM' /f >/dev/null 2>&1; }

# Links COM<n> of the prefix to a device (a pseudo-terminal); without a device, unlinks it.
wine_link_com() {
  rm -f "$WINEPREFIX/dosdevices/com$1"
  if [ -n "${2:-}" ]; then ln -s "$2" "$WINEPREFIX/dosdevices/com$1"; fi
}

# Per-user settings of the program: removed, and read back as the DWORD value or "none".
wine_settings_clear() { wine64 reg delete 'HKCU\Software\Quendrel Systems' /f >/dev/null 2>&1; }
wine_settings_comport() {
  wine64 reg query 'HKCU\Software\Quendrel Systems\ZELT_Update\Settings' /v ComPort 2>/dev/null |
    awk '/ComPort/ { print $3; found = 1 } END { if (!found) print "none" }' | tr -d '\r'
}

# Has PROGRAM open the links of SCHEME (mailto, http) in place of the desktop's programs; it
# is given FILE and the link: zelt_link_catcher.exe writes the link down there.
wine_link_handler() {
  local program="Z:${2//\//\\}" file="Z:${3//\//\\}"
  wine64 reg add "HKCR\\$1\\shell\\open\\command" /ve /d "\"$program\" \"$file\" \"%1\"" /f >/dev/null
}
