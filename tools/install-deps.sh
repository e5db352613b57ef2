#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing need, when any is missing.
# Usage: tools/install-deps.sh [--list] [--windows] [--package] [--fuzz] [--reproducible] [--signing]
#                              [--real-drivers]
#   Without options: the base packages, everything that the linux preset, tools/run-demo.sh and
#   tools/run-tests.sh run (dpkg-dev for the hardening flags of dpkg-buildflags, pkgconf,
#   which Qt's CMake files call, and mount, with which tools/machine-ports.sh gives the tests a
#   /dev without this machine's serial ports, included);
#   --list prints the packages of the other options given, one a line, and installs nothing;
#   --windows adds the MinGW cross compilers, zip and Wine: wine64 for the test programs and
#   32-bit Wine run by qemu-i386 for the shipped program (this kernel runs no 32-bit code);
#   and the en_US.UTF-8 locale, under which Wine maps folder names outside the ANSI code page;
#   --package adds what builds and checks the Debian package (hardening-check from devscripts)
#   and strace, with which CI checks that the base packages cover the README's commands;
#   --fuzz adds clang with libFuzzer; --reproducible adds what normalises and compares artifacts;
#   --signing adds what signs and verifies a release (osslsigncode, gnupg, gpgv, openssl, unzip);
#   --real-drivers adds what boots a Linux guest under emulation for tests/real-drivers/run.sh
#   (qemu, a static busybox, kmod for the module order, cpio for the initramfs); that script
#   fetches the kernel package itself.
set -euo pipefail

packages=(cmake ninja-build g++ dpkg-dev pkgconf qt6-base-dev libgtest-dev libgmock-dev libx11-dev libssl-dev
          xvfb xauth x11-utils socat python3 imagemagick fonts-dejavu-core ccache mount)
list=""
for option in "$@"; do
  case "$option" in
    --list) list=yes ;;
    --windows) packages+=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-i686
                          zip wine64 fonts-wine qemu-user wine32:i386 wine32-preloader:i386 locales) ;;
    --package) packages+=(file lintian desktop-file-utils appstream devscripts strip-nondeterminism strace) ;;
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    --reproducible) packages+=(strip-nondeterminism diffoscope-minimal git) ;;
    --signing) packages+=(osslsigncode gnupg gpgv openssl unzip) ;;
    --real-drivers) packages+=(qemu-system-x86 busybox-static kmod cpio) ;;
    *) echo "install-deps: unknown option $option" >&2; exit 2 ;;
  esac
done
if [[ -n "$list" ]]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  # wine32 comes from the i386 half of the archive.
  if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [[ " ${packages[*]} " == *" locales "* ]] && ! locale -a | grep -qix 'en_US.utf8'; then
  echo "Generating the en_US.UTF-8 locale"
  $sudo sed -i 's/^# *\(en_US.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  $sudo locale-gen >/dev/null
fi
