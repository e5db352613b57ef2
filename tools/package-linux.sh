#!/usr/bin/env bash
# Builds the Debian package on a fresh Debian 12 machine: dist/zelt-update_<version>_amd64.deb.
# Installs what the build needs, builds the linux preset and runs cpack in it.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/source-date.sh
bash tools/install-deps.sh --package ${ZELT_GPG_KEY:+--signing}
cmake --preset linux >/dev/null
cmake --build --preset linux
rm -f dist/zelt-update_*_amd64.deb
(cd build/linux && cpack)
bash tools/write-checksums.sh
ls dist/zelt-update_*_amd64.deb
