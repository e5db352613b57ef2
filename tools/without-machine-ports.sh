#!/usr/bin/env bash
# Runs COMMAND [ARG...] where /dev holds none of this machine's serial ports or consoles (see
# machine-ports.sh). The test programs that start the program or the simulator run under it,
# so that neither ever finds such a port, or reaches one through a path.
#
#   without-machine-ports.sh [--pty LINK PATH]... COMMAND [ARG...]
#
# --pty: the pseudo-terminal that LINK leads to, made by a simulator started outside, is at
# PATH for COMMAND (carry_pseudo_terminal).
. "$(dirname "$0")/machine-ports.sh"
while [ "${1:-}" = --pty ]; do
  [ $# -ge 4 ] || { echo "usage: $0 [--pty LINK PATH]... COMMAND [ARG...]" >&2; exit 2; }
  carry_pseudo_terminal "$2" "$3" || exit 2
  shift 3
done
keep_machine_ports_out_of_reach "$0" "$@"
exec "$@"
