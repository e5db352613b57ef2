#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing need, when any is missing.
# Usage: tools/install-deps.sh [--windows] [--package]
#   --windows adds the MinGW cross compilers, Wine and zip;
#   --package adds what builds and checks the Debian package.
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev libgtest-dev libgmock-dev libx11-dev libssl-dev
          xvfb xauth x11-utils socat python3 imagemagick fonts-dejavu-core)
for option in "$@"; do
  case "$option" in
    --windows) packages+=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-i686
                          zip wine64 fonts-wine) ;;
    --package) packages+=(dpkg-dev file lintian desktop-file-utils appstream) ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
