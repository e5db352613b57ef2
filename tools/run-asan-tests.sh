#!/usr/bin/env bash
# Builds the Linux program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer
# (preset linux-asan) and runs every test with them: a memory fault, undefined behaviour or a
# leak in the system's code fails the test that met it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset linux-asan >/dev/null
cmake --build --preset linux-asan
ctest --preset linux-asan --output-on-failure
