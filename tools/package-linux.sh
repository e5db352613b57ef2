#!/usr/bin/env bash
# Builds the Debian package on a fresh Debian 12 machine: dist/zelt-update_<version>_amd64.deb.
# Installs what the build needs, builds the linux preset and runs cpack in it.
set -euo pipefail
source "$(dirname "$0")/signing-paths.sh"
cd "$(dirname "$0")/.."
source tools/source-date.sh
bash tools/install-deps.sh --package ${ZELT_GPG_KEY:+--signing}
# Wrong OpenPGP variables stop the run before the build, not after it.
bash tools/write-checksums.sh --check
# Nothing of an earlier packaging stays to be taken for this one's, should it fail: its packages
# and the checksum list with its signature (written again at the end, with the zip if there is one).
rm -f dist/zelt-update_*_amd64.deb dist/SHA256SUMS dist/SHA256SUMS.asc
cmake --preset linux >/dev/null
cmake --build --preset linux
(cd build/linux && cpack)
bash tools/write-checksums.sh
ls dist/zelt-update_*_amd64.deb
