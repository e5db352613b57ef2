#!/usr/bin/env bash
# Builds the Linux program and runs every test (GUI tests offscreen).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset linux >/dev/null
cmake --build --preset linux
QT_QPA_PLATFORM=offscreen ctest --preset linux --output-on-failure -j2
