#!/usr/bin/env bash
# Runs COMMAND [ARG...] where /dev holds none of this machine's serial ports or consoles (see
# machine-ports.sh). The test programs that start the program or the simulator run under it,
# so that neither ever finds such a port, or reaches one through a path.
. "$(dirname "$0")/machine-ports.sh"
keep_machine_ports_out_of_reach "$0" "$@"
exec "$@"
