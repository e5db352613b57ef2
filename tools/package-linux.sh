#!/usr/bin/env bash
# Builds the Debian package on a fresh Debian 12 machine: dist/zelt-update_<version>_amd64.deb.
# Installs what the build needs, builds the linux preset and runs cpack in it.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/source-date.sh
# Nothing of an earlier packaging stays to be taken for this one's, should it fail: its packages
# and the checksum list with its signature (written again at the end, with the zip if there is one).
rm -f dist/zelt-update_*_amd64.deb dist/SHA256SUMS dist/SHA256SUMS.asc
bash tools/install-deps.sh --package ${ZELT_GPG_KEY:+--signing}
cmake --preset linux >/dev/null
cmake --build --preset linux
(cd build/linux && cpack)
bash tools/write-checksums.sh
ls dist/zelt-update_*_amd64.deb
