#!/usr/bin/env bash
# Builds the program and the simulator and runs the benchmark: whole updates of 4, 32 and
# 128 KiB images at 38400 baud pace, the product's waits beside a spinning baseline.
# Run it on an otherwise quiet machine: the wait gaps are read from the simulator's clock.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/machine-ports.sh
if [[ -z "${ZELT_PORTS_HIDDEN:-}" ]]; then
  bash tools/install-deps.sh
  cmake --preset linux >/dev/null
  cmake --build --preset linux --target zelt-bench zelt-simulator
fi
# The updates run where /dev holds none of this machine's serial ports (see run-demo.sh).
keep_machine_ports_out_of_reach "$PWD/tools/run-bench.sh" "$@"
exec build/linux/bench/zelt-bench "$@"
