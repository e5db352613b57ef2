#!/usr/bin/env bash
# Builds the Linux program and runs every test (GUI tests offscreen).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
# CI keeps the build free of warnings; a developer's own build only shows them.
cmake --preset linux ${CI:+-DCMAKE_COMPILE_WARNING_AS_ERROR=ON} >/dev/null
cmake --build --preset linux
# Most tests wait on the simulated line, not the processor: the preset runs sixteen at a time.
QT_QPA_PLATFORM=offscreen ctest --preset linux --output-on-failure
