#!/usr/bin/env bash
# Builds the program and the simulator and runs the benchmark: whole updates of 4, 32 and
# 128 KiB images at 38400 baud pace, the product's waits beside a spinning baseline.
# Run it on an otherwise quiet machine: the wait gaps are read from the simulator's clock.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset linux >/dev/null
cmake --build --preset linux --target zelt-bench zelt-simulator
exec build/linux/bench/zelt-bench "$@"
