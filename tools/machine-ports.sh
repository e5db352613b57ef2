# This machine's own serial ports and consoles, kept out of the reach of everything that the
# tests and the tools start against a port. Sourced by the scripts that start such programs.
#
# A test port is a pseudo-terminal of the simulator (or a plain file that a test holds); the
# machine's ports are never one: on the development machines /dev/ttyS0 is the console, and a
# program that opened it would send Base commands to it. Wine links every /dev/ttyS*,
# /dev/ttyUSB* and /dev/ttyACM* that exists as a COM port each time its server starts, and the
# Linux program lists every tty with hardware behind it.

# Whether PATH (links followed as far as they lead) names a device of this machine: anything
# under /dev but the pseudo-terminals, the memory and random devices and shared memory, or a
# character device elsewhere that is none of those. Only names and file kinds are looked at;
# nothing is opened.
machine_device() {
  local path major
  path=$(readlink -m -- "$1")
  machine_device_name "$path" && return 0
  case "$path" in /dev/*) return 1 ;; esac
  [ -c "$path" ] || return 1
  major=$((16#$(stat -L -c %t -- "$path")))
  # 1: memory and random devices; 136 to 143: pseudo-terminals.
  [ "$major" -ne 1 ] && { [ "$major" -lt 136 ] || [ "$major" -gt 143 ]; }
}

# The same for a path already resolved, by its name alone.
machine_device_name() {
  case "$1" in
    /dev/null | /dev/zero | /dev/full | /dev/random | /dev/urandom | /dev/ptmx | /dev/pts/* | /dev/shm/*) return 1 ;;
    /dev/*) return 0 ;;
  esac
  return 1
}

# Prints "PID (NAME) fd N -> DEVICE" for each open file of a device of this machine held by a
# process whose environment holds ENTRY (such as WINEPREFIX=/tmp/x/prefix: the processes of one
# run). Reads /proc only.
machine_devices_held() {
  local entry=$1 fd target pid
  find /proc/[0-9]*/fd -maxdepth 1 -type l -printf '%p %l\n' 2>/dev/null |
    while read -r fd target; do
      machine_device_name "$target" || continue
      pid=${fd#/proc/}
      pid=${pid%%/*}
      tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF -- "$entry" || continue
      echo "$pid ($(cat "/proc/$pid/comm" 2>/dev/null)) fd ${fd##*/} -> $target"
    done
}

# The serial port nodes of this machine that a program could find by name; with ROOT, those
# under ROOT/dev (such as /proc/PID/root: what the /dev of that process holds), named as there.
machine_serial_nodes() {
  local root=${1:-} node
  for node in "$root"/dev/ttyS* "$root"/dev/ttyUSB* "$root"/dev/ttyACM* "$root"/dev/ttyAMA* "$root"/dev/rfcomm* \
    "$root"/dev/serial; do
    [ -e "$node" ] || [ -L "$node" ] && echo "${node#"$root"}"
  done
  return 0
}

# Fails with the reason when PATH names a device of this machine; for the paths that the tools
# hand a simulator or a program.
refuse_machine_device() {
  if machine_device "$1"; then
    echo "refused: $1 is a device of this machine, never a port of the tests" >&2
    return 1
  fi
}

# Pseudo-terminals made before the private /dev (a simulator started outside), as pairs of the
# terminal's node and the path where what runs inside opens it; see carry_pseudo_terminal.
CARRIED_PTYS=()

# carry_pseudo_terminal LINK PATH, before keep_machine_ports_out_of_reach: the pseudo-terminal
# that LINK leads to (a simulator's --link, or its /dev/pts node) is at PATH for what runs in
# the private /dev. Its pseudo-terminals are an instance of their own, in which LINK leads
# nowhere, so the terminal is bound over PATH (an empty file) there; where no namespace is made,
# PATH is a link to it. Anything but a pseudo-terminal is refused, and so is a PATH under /dev,
# which the private /dev covers.
carry_pseudo_terminal() {
  local pty major
  pty=$(readlink -e -- "$1") || { echo "refused: $1 leads to nothing" >&2; return 1; }
  [[ $pty =~ ^/dev/pts/[0-9]+$ && -c $pty ]] && major=$((16#$(stat -L -c %t -- "$pty")))
  if [ -z "${major:-}" ] || [ "$major" -lt 136 ] || [ "$major" -gt 143 ]; then
    echo "refused: $1 leads to $pty, which is no pseudo-terminal" >&2
    return 1
  fi
  case "$(realpath -m -- "$2")" in
    /dev | /dev/*) echo "refused: $2 lies in /dev, which the private /dev covers" >&2; return 1 ;;
  esac
  CARRIED_PTYS+=("$pty" "$(realpath -m -- "$2")")
}

# Where no namespace is made, each carried terminal's PATH is a link to it.
_carry_by_links() {
  local i
  for ((i = 0; i + 1 < ${#CARRIED_PTYS[@]}; i += 2)); do
    ln -sfn -- "${CARRIED_PTYS[i]}" "${CARRIED_PTYS[i + 1]}"
  done
}

# The node setup of the private /dev, run as root of a new mount namespace: a small tmpfs over
# /dev holding the null, zero and random devices, pseudo-terminals of its own, shared memory,
# and the controlling terminal when that is a pseudo-terminal; no serial port, console or
# virtual terminal of the machine. The old /dev is seen through a folder meanwhile, which is
# removed again. The pairs PTY PATH after TERMINAL are carried terminals, bound while the
# old /dev is still in place.
_private_dev_setup() {
  set -e
  local old node terminal=$1
  shift
  while [ $# -ge 2 ]; do
    [ -L "$2" ] && rm -f -- "$2"
    [ -e "$2" ] || : >"$2"
    mount --bind "$1" "$2"
    shift 2
  done
  old=$(mktemp -d "${TMPDIR:-/tmp}/zelt-dev.XXXXXX")
  mount --rbind /dev "$old"
  mount -t tmpfs -o mode=755,size=64k,nosuid zelt-dev /dev
  for node in null zero full random urandom; do
    [ -c "$old/$node" ] || continue
    : >"/dev/$node"
    mount --bind "$old/$node" "/dev/$node"
  done
  if [ "$terminal" = pty ] && [ -c "$old/tty" ]; then
    : >/dev/tty
    mount --bind "$old/tty" /dev/tty
  fi
  mkdir /dev/pts /dev/shm
  # A pseudo-terminal instance of its own: the simulator's lines, and no terminal of another login.
  mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts /dev/pts
  ln -s pts/ptmx /dev/ptmx
  if mountpoint -q "$old/shm"; then mount --rbind "$old/shm" /dev/shm; else mount -t tmpfs -o mode=1777 shm /dev/shm; fi
  ln -s /proc/self/fd /dev/fd
  ln -s /proc/self/fd/0 /dev/stdin
  ln -s /proc/self/fd/1 /dev/stdout
  ln -s /proc/self/fd/2 /dev/stderr
  umount -l "$old"
  rmdir "$old"
  set +e
}

# Runs the calling script again (SCRIPT ARGS...) in a mount namespace of its own whose /dev
# holds none of this machine's serial ports or consoles: what it starts finds no such port by
# name, and a link to one leads nowhere. Returns at once when /dev holds none already (inside
# the namespace, or on a machine without them). As root it uses a plain mount namespace (as in
# CI); otherwise a user namespace, where the kernel allows one, whose root maps to the user and
# which then maps the user to itself again, so that the script runs as the user. Where neither
# can be had it says so and returns: the script then runs among the machine's ports, and the
# checks of what it hands its programs are all that keep them away (CI fails there). The
# terminals given to carry_pseudo_terminal are at their paths in each of these cases.
keep_machine_ports_out_of_reach() {
  if [ -z "$(machine_serial_nodes)" ]; then
    _carry_by_links
    return 0
  fi
  if [ -n "${ZELT_PORTS_HIDDEN:-}" ]; then
    echo "the private /dev still holds this machine's serial ports: $(machine_serial_nodes | tr '\n' ' ')" >&2
    exit 1
  fi
  local self terminal=none fd tty_nr
  # The machine's console as the script's own input or output would be inherited by all it starts.
  machine_device /proc/self/fd/0 && exec </dev/null
  for fd in 1 2; do
    machine_device /proc/self/fd/$fd && { exec > >(cat) 2>&1; break; }
  done
  self=$(realpath "${BASH_SOURCE[0]}")
  # The controlling terminal (field 7 of the process's stat line) is kept where it is a pseudo-terminal.
  tty_nr=$(sed 's/.*) //' /proc/$$/stat | cut -d' ' -f5)
  [ $((tty_nr >> 8 & 0xfff)) -ge 136 ] && [ $((tty_nr >> 8 & 0xfff)) -le 143 ] && terminal=pty
  local setup=". '$self' && _private_dev_setup $terminal"
  [ ${#CARRIED_PTYS[@]} -eq 0 ] || setup+=$(printf ' %q' "${CARRIED_PTYS[@]}")
  export ZELT_PORTS_HIDDEN=1
  if [ "$(id -u)" = 0 ] && unshare -m --propagation private true 2>/dev/null; then
    exec unshare -m --propagation private bash -c "$setup && exec \"\$@\"" bash bash "$@"
  fi
  if unshare -U -r -m --propagation private bash -c "$setup" 2>/dev/null; then
    exec unshare -U -r -m --propagation private bash -c \
      "$setup && exec unshare -U --map-user=$(id -u) --map-group=$(id -g) -- \"\$@\"" bash bash "$@"
  fi
  unset ZELT_PORTS_HIDDEN
  _carry_by_links
  echo "warning: no mount namespace here (neither root nor user namespaces): this machine's serial ports stay" \
    "reachable by name ($(machine_serial_nodes | tr '\n' ' ' | sed 's/ $//')); only the checks keep them away" >&2
  [ "${CI:-}" = true ] && exit 1
  return 0
}
