#!/usr/bin/env bash
# Checks the Debian package that tools/package-linux.sh built: the validators, then installs it,
# runs a whole update with the installed zelt-update in the terminal against the installed
# zelt-simulator, and purges it again, leaving nothing of it under /usr or /etc.
# Runs as root (or through sudo): it installs and removes the package.
#
# Every start of the installed program runs where /dev holds none of this machine's serial ports
# (tools/without-machine-ports.sh); the simulator runs outside, its pseudo-terminal carried in.
# While the program runs, a watch fails the check when one of its processes holds such a port
# open or has one in its /dev; and its port list, all of which it writes into its port map, may
# name only the check's own port.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
. tools/machine-ports.sh
bash tools/install-deps.sh --package
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"

debs=(dist/zelt-update_*_amd64.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || { echo "Expected one dist/zelt-update_*_amd64.deb"; exit 1; }
deb=${debs[0]}
# The version and the firmware files as the build has them: the package's upstream version, the
# description and the firmware that its line 2 names.
# A vendor's package carries its firmware's version after "+fw."; the program's is before it.
version=$(dpkg-deb -f "$deb" Version) && version=${version%-*} && version=${version%%+fw.*}
description=/usr/lib/zelt-update/$(basename "$(sed -n 1p build/linux/firmware-files.txt)")
firmware=/usr/lib/zelt-update/$(basename "$(sed -n 2p build/linux/firmware-files.txt)")
work=$(mktemp -d "${TMPDIR:-/tmp}/zelt-package.XXXXXX")
simulator_pid="" window_pid="" xvfb_pid="" watch_pid=""
installed=""
# A check that fails leaves no package of its own installed.
cleanup() {
  for pid in "$simulator_pid" "$window_pid" "$xvfb_pid" "$watch_pid"; do [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true; done
  [[ -n "$installed" ]] && $sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq zelt-update >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

# The processes of the program's runs carry this in their environment, set only once inside.
mark="ZELT_PACKAGE_RUN=$work"
# run_program [--pty LINK PATH] COMMAND...: a start of the installed program (COMMAND names it)
# in the private /dev, with the simulator's pseudo-terminal LINK at PATH there. It takes the
# place of the subshell that calls it, so that the subshell's id is the program's.
run_program() {
  local carry=()
  [[ ${1:-} == --pty ]] && carry=("$1" "$2" "$3") && shift 3
  exec bash "$root/tools/without-machine-ports.sh" "${carry[@]}" env "$mark" "$@"
}

# One sample of what the marked processes have of this machine's ports: each node that their
# own /dev holds (seen through /proc/PID/root) and each device of the machine that they hold
# open, one line each; a "seen" line for each process, so that a watch that never saw the
# program passes nothing.
ports_of_run() {
  local environ pid fd target
  for environ in $(grep -lzxF -- "$mark" /proc/[0-9]*/environ 2>/dev/null); do
    pid=${environ#/proc/} && pid=${pid%%/*}
    echo "seen $pid"
    machine_serial_nodes "/proc/$pid/root" | sed "s|^|$pid ($(cat "/proc/$pid/comm")): its /dev holds |"
    find "/proc/$pid/fd" -mindepth 1 -maxdepth 1 -type l -printf '%f %l\n' 2>/dev/null |
      while read -r fd target; do
        if machine_device_name "$target"; then echo "$pid ($(cat "/proc/$pid/comm")): fd $fd -> $target"; fi
      done
  done
}
# watch_start NAME, before a start of the program; watch_stop NAME ends the watch after a last
# sample (the window is still there then) and fails with what it found.
watch_start() {
  (set +eo pipefail; while [[ ! -e "$work/watch-$1.stop" ]]; do ports_of_run; sleep 0.1; done; ports_of_run) \
    >"$work/watch-$1" 2>/dev/null &
  watch_pid=$!
}
watch_stop() {
  local samples="$work/watch-$1" found
  touch "$samples.stop"
  wait "$watch_pid" || true
  watch_pid=""
  grep -q '^seen ' "$samples" || fail "$1: the watch never saw the program run"
  found=$(grep -v '^seen ' "$samples" | sort -u || true)
  [[ -z "$found" ]] || fail "$1: the program reached this machine's serial ports:"$'\n'"$found"
  echo "$1: no serial port of this machine in reach of the program ($(grep -c '^seen ' "$samples") sightings)"
}
# The program writes every device that it lists into its port map (MAP), after the lines that
# stood there (EXPECTED): anything more is a port of this machine that it listed.
map_unchanged() {
  local map=$1 expected=$2 text=""
  [[ -e "$map" ]] && text=$(cat "$map")
  [[ "$text" == "$expected" ]] || fail "the program listed ports that are not the check's: $map holds"$'\n'"$text"
}

echo "== validators"
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work"/root/usr/share/applications/*.desktop
appstreamcli validate --no-net --explain "$work"/root/usr/share/metainfo/*.metainfo.xml
lintian --fail-on error,warning --suppress-tags-from-file tests/package/lintian-kept-tags "$deb"
# Built as Debian builds its own programs: no hardening tag, even at the info level.
hardening=$(lintian -I --suppress-tags-from-file tests/package/lintian-kept-tags "$deb" | grep 'hardening-' || true)
[[ -z "$hardening" ]] || fail "lintian: $hardening"
# Control-flow protection needs every object of a program marked, and Debian 12's own start-up
# objects are not (its programs carry none), so hardening-check is not asked about it; stack
# clash protection it reports as unknown where no frame is large enough to need a probe.
for program in "$work"/root/usr/lib/zelt-update/ZELT_Update "$work"/root/usr/bin/zelt-simulator; do
  hardening-check --nocfprotection "$program"
done

echo "== install"
installed=yes
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" >/dev/null
[[ "$(readlink -f /usr/bin/zelt-update)" == /usr/lib/zelt-update/ZELT_Update ]] || fail "zelt-update is no link to the program"
for file in "$description" "$firmware" /usr/bin/zelt-simulator \
            /usr/share/man/man1/zelt-update.1.gz /usr/share/doc/zelt-update/copyright \
            /usr/share/doc/zelt-update/changelog.Debian.gz /usr/share/icons/hicolor/256x256/apps/zelt-update.png \
            /usr/share/doc/zelt-update/{using,serial-ports,simulator}.md; do
  [[ -e "$file" ]] || fail "$file is missing"
done
# The sample says so wherever a user looks; a vendor's firmware claims no sample anywhere.
# (Texts are read whole first: grep -q ending a pipe early would fail it under pipefail.)
package_description=$(dpkg-deb -f "$deb" Description)
manual=$(zcat /usr/share/man/man1/zelt-update.1.gz)
if [[ $(head -1 "$(sed -n 1p build/linux/firmware-files.txt)") == *SAMPLE* ]]; then
  [[ $(head -1 "$description") == *"SAMPLE - not for real modules"* ]] || fail "the sample does not say so"
  [[ $package_description == *SAMPLE* ]] || fail "the sample's package description does not say so"
else
  ! grep -q SAMPLE "$description" || fail "a vendor's description file says SAMPLE"
  [[ $package_description != *SAMPLE* ]] || fail "a vendor's package description says SAMPLE"
  [[ $manual != *SAMPLE* ]] || fail "a vendor's manual page says SAMPLE"
  dpkg --compare-versions "$(dpkg-deb -f "$deb" Version)" gt "$version-1" ||
    fail "a vendor's package does not upgrade the sample's $version-1"
fi
(cd /usr/lib/zelt-update && sha256sum --quiet -c Veltaro_TQ91_OBQ_ZQT.sha256) || fail "the package's checksum file does not check"
[[ "$(run_program zelt-update --version)" == "ZELT_Update $version" ]] || fail "zelt-update --version"

echo "== the window's class is the one the menu entry names"
# Docks match a window to its launcher by WM_CLASS: the program started as the menu entry starts it.
entry_class=$(sed -n 's/^StartupWMClass=//p' /usr/share/applications/com.quendrel.ZeltUpdate.desktop)
[[ -n "$entry_class" ]] || fail "the menu entry names no StartupWMClass"
exec {xvfb_fd}< <(exec Xvfb -displayfd 1 -nolisten tcp -screen 0 1024x768x24 2>/dev/null)
xvfb_pid=$!
read -r -t 20 -u "$xvfb_fd" xvfb_display || fail "Xvfb did not start"
watch_start window
(cd "$work" && DISPLAY=":$xvfb_display" XDG_CONFIG_HOME="$work/window-config" XDG_STATE_HOME="$work/state" \
   run_program zelt-update >"$work/window.out" 2>&1) &
window_pid=$!
window_class=""
for _ in $(seq 100); do
  window_class=$(DISPLAY=":$xvfb_display" xwininfo -root -tree 2>/dev/null |
                 sed -n 's/.*": ("[^"]*" "\([^"]*\)").*/\1/p' | head -1)
  [[ -n "$window_class" ]] && break
  sleep 0.1
done
watch_stop window
kill "$window_pid" "$xvfb_pid" 2>/dev/null || true
wait "$window_pid" "$xvfb_pid" 2>/dev/null || true
window_pid="" xvfb_pid=""
map_unchanged "$work/window-config/Quendrel Systems/serial-ports.conf" ""
[[ "$window_class" == "$entry_class" ]] ||
  fail "the window's WM_CLASS is \"$window_class\", the menu entry's StartupWMClass \"$entry_class\""

echo "== a whole update with the installed programs"
# The simulator's pseudo-terminal, made outside, is COM3 in a port map of the check's own, at
# a path to which the program's private /dev carries it.
zelt-simulator --link "$work/base" --once --ready-after 3 --image "$work/received.bin" \
  >"$work/simulator.out" 2>&1 &
simulator_pid=$!
for _ in $(seq 50); do [[ -e "$work/base" ]] && break; sleep 0.1; done
[[ -e "$work/base" ]] || { cat "$work/simulator.out"; fail "the simulator did not start"; }
mkdir -p "$work/config/Quendrel Systems"
echo "COM3=$work/line" >"$work/config/Quendrel Systems/serial-ports.conf"
status=0
watch_start update
(cd "$work" && XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" ZELT_UPDATE_HOST=terminal \
   run_program --pty "$work/base" "$work/line" timeout 120 zelt-update /C3 </dev/null >"$work/update.out" 2>&1) ||
  status=$?
watch_stop update
tail -n 12 "$work/update.out"
[[ $status -eq 0 ]] || fail "zelt-update ended with status $status"
map_unchanged "$work/config/Quendrel Systems/serial-ports.conf" "COM3=$work/line"
# The port list as the terminal showed it: the check's own port alone.
listed=$(sed -n '/^Serial ports:$/,/^[^ ]/{/^  /p}' "$work/update.out")
[[ $listed == "  (*) COM3  $work/line"* && $(wc -l <<<"$listed") -eq 1 ]] ||
  fail "the port list is not the check's own port alone:"$'\n'"$listed"
python3 - "$firmware" "$work/received.bin" <<'PY' || fail "the image received differs"
import sys
sent = open(sys.argv[1], "rb").read()
sent += b"\xff" * (-len(sent) % 256)
sys.exit(0 if open(sys.argv[2], "rb").read() == sent else 1)
PY
wait "$simulator_pid" || true
simulator_pid=""

echo "== purge"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | grep -v '^$' >"$work/contents"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq zelt-update >/dev/null
installed=""
left=()
while read -r path; do
  # Folders that other packages share (/usr/bin, the icon theme's folders) stay.
  [[ -d "$path" && ! -L "$path" ]] && [[ "$path" != */zelt-update ]] && continue
  [[ -e "$path" || -L "$path" ]] && left+=("$path")
done <"$work/contents"
while read -r path; do left+=("$path"); done < <(find /usr /etc \( -iname '*zelt*' -o -name 'com.quendrel.*' \) 2>/dev/null)
[[ ${#left[@]} -eq 0 ]] || fail "left after purge: ${left[*]}"
echo "check-package: the package validates, installs, updates the simulated module and purges cleanly"
