#!/usr/bin/env bash
# Checks the Debian package that tools/package-linux.sh built: the validators, then installs it,
# runs a whole update with the installed zelt-update in the terminal against the installed
# zelt-simulator, and purges it again, leaving nothing of it under /usr or /etc.
# Runs as root (or through sudo): it installs and removes the package.
set -euo pipefail
cd "$(dirname "$0")/../.."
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
simulator_pid="" window_pid="" xvfb_pid=""
installed=""
# A check that fails leaves no package of its own installed.
cleanup() {
  for pid in "$simulator_pid" "$window_pid" "$xvfb_pid"; do [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true; done
  [[ -n "$installed" ]] && $sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq zelt-update >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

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
[[ "$(zelt-update --version)" == "ZELT_Update $version" ]] || fail "zelt-update --version"

echo "== the window's class is the one the menu entry names"
# Docks match a window to its launcher by WM_CLASS: the program started as the menu entry starts it.
entry_class=$(sed -n 's/^StartupWMClass=//p' /usr/share/applications/com.quendrel.ZeltUpdate.desktop)
[[ -n "$entry_class" ]] || fail "the menu entry names no StartupWMClass"
exec {xvfb_fd}< <(exec Xvfb -displayfd 1 -nolisten tcp -screen 0 1024x768x24 2>/dev/null)
xvfb_pid=$!
read -r -t 20 -u "$xvfb_fd" xvfb_display || fail "Xvfb did not start"
(cd "$work" && exec env DISPLAY=":$xvfb_display" XDG_CONFIG_HOME="$work/window-config" \
   XDG_STATE_HOME="$work/state" zelt-update >"$work/window.out" 2>&1) &
window_pid=$!
window_class=""
for _ in $(seq 100); do
  window_class=$(DISPLAY=":$xvfb_display" xwininfo -root -tree 2>/dev/null |
                 sed -n 's/.*": ("[^"]*" "\([^"]*\)").*/\1/p' | head -1)
  [[ -n "$window_class" ]] && break
  sleep 0.1
done
kill "$window_pid" "$xvfb_pid" 2>/dev/null || true
wait "$window_pid" "$xvfb_pid" 2>/dev/null || true
window_pid="" xvfb_pid=""
[[ "$window_class" == "$entry_class" ]] ||
  fail "the window's WM_CLASS is \"$window_class\", the menu entry's StartupWMClass \"$entry_class\""

echo "== a whole update with the installed programs"
# The simulator's pseudo-terminal is COM3 in a port map of the check's own.
zelt-simulator --link "$work/base" --once --ready-after 3 --image "$work/received.bin" \
  >"$work/simulator.out" 2>&1 &
simulator_pid=$!
for _ in $(seq 50); do [[ -e "$work/base" ]] && break; sleep 0.1; done
[[ -e "$work/base" ]] || { cat "$work/simulator.out"; fail "the simulator did not start"; }
mkdir -p "$work/config/Quendrel Systems"
echo "COM3=$work/base" >"$work/config/Quendrel Systems/serial-ports.conf"
status=0
(cd "$work" && XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" ZELT_UPDATE_HOST=terminal \
   timeout 120 zelt-update /C3 </dev/null >"$work/update.out" 2>&1) || status=$?
tail -n 12 "$work/update.out"
[[ $status -eq 0 ]] || fail "zelt-update ended with status $status"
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
