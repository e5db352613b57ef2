#!/usr/bin/env bash
# Builds the guest of the real-drivers stage into a folder of the build tree, once: Debian's own
# kernel, unpacked so that qemu boots it without decompressing it, and a busybox initramfs with
# the modules that the host share, the USB controller and the FTDI driver need. A second run
# finds them there and builds nothing.
# Usage: tests/real-drivers/build-guest.sh FOLDER
set -euo pipefail
folder=$1
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$folder"
cd "$folder"
[[ -f vmlinux && -f initramfs.cpio && -f kernel-release ]] && exit 0

# The virtio transport for the two shares, the 9p file system, the xHCI controller and ftdi_sio;
# their dependencies are added in load order. The 8250 driver is built in.
wanted=(virtio_pci 9pnet_virtio 9p xhci_pci ftdi_sio)

rm -rf kernel && mkdir kernel
(cd kernel && apt-get download linux-image-amd64 >/dev/null 2>&1)
image=$(dpkg-deb -f kernel/linux-image-amd64_*.deb Depends | sed -n 's/^\(linux-image-[^ ,]*\).*/\1/p')
[[ -n "$image" ]] || { echo "build-guest: no kernel image named by linux-image-amd64" >&2; exit 1; }
(cd kernel && apt-get download "$image" >/dev/null 2>&1)
dpkg-deb -x kernel/"$image"_*.deb kernel/tree
release=$(ls kernel/tree/lib/modules)
modules=kernel/tree/lib/modules/$release

# The compressed kernel inside bzImage, unpacked: an ELF that qemu starts at its PVH entry.
python3 - "kernel/tree/boot/vmlinuz-$release" vmlinux.xz <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
start = data.find(b"\xfd7zXZ\x00")
if start < 0:
    sys.exit("build-guest: no xz stream in " + sys.argv[1])
open(sys.argv[2], "wb").write(data[start:])
PY
xz -dc -q vmlinux.xz >vmlinux.new 2>/dev/null || true
rm -f vmlinux.xz
[[ "$(head -c 4 vmlinux.new | od -An -c | tr -d ' ')" == "177ELF" ]] || { echo "build-guest: the kernel did not unpack" >&2; exit 1; }

# Each module after the ones it depends on.
order=()
add_module() {
  local name=$1 file dependency
  for dependency in "${order[@]}"; do [[ "$dependency" == "$name" ]] && return 0; done
  file=$(find "$modules/kernel" -name "$name.ko" -o -name "${name//_/-}.ko" | head -1)
  [[ -n "$file" ]] || { echo "build-guest: module $name not found" >&2; exit 1; }
  for dependency in $(modinfo -F depends "$file" | tr ',' ' '); do add_module "$dependency"; done
  order+=("$name")
}
for name in "${wanted[@]}"; do add_module "$name"; done

root=initramfs.tree
rm -rf "$root"
mkdir -p "$root"/{bin,dev,proc,sys,host,modules}
cp /bin/busybox "$root/bin/busybox"
for applet in $("$root/bin/busybox" --list); do [[ "$applet" == busybox ]] || ln -sf busybox "$root/bin/$applet"; done
for name in "${order[@]}"; do
  file=$(find "$modules/kernel" -name "$name.ko" -o -name "${name//_/-}.ko" | head -1)
  cp "$file" "$root/modules/$name.ko"
  echo "$name" >>"$root/modules/order"
done
cp "$here/init" "$root/init"
chmod 755 "$root/init"
(cd "$root" && find . | cpio -o -H newc --quiet) >initramfs.cpio
mv vmlinux.new vmlinux
echo "$release" >kernel-release
rm -rf kernel "$root"
echo "build-guest: kernel $release, ${#order[@]} modules: ${order[*]}; initramfs $(($(stat -c %s initramfs.cpio) / 1024)) KiB"
