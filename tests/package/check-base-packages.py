#!/usr/bin/env python3
"""CI: runs the README's two commands, tools/run-tests.sh and tools/run-demo.sh (in the terminal),
under strace, and checks that every program they start (the linux preset's configure and build
included: cmake, the compiler, dpkg-buildflags, ...) comes from a package that
`tools/install-deps.sh` installs without options, from one those depend on, or from an
essential package. A bare Debian 12 then runs both commands with nothing else installed.
The machines here have far more installed, so only a check like this shows a gap.
Usage: tests/package/check-base-packages.py
"""
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))
COMMANDS = [["bash", "tools/run-tests.sh"], ["bash", "tools/run-demo.sh"]]
DEBIAN_PATH = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"
EXECVE = re.compile(r'^\d+ +execve\("((?:[^"\\]|\\.)*)"')


def lines_of(command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout.split("\n")


def base_packages():
    return {line for line in lines_of(["bash", "tools/install-deps.sh", "--list"]) if line}


def essential_packages():
    rows = lines_of(["dpkg-query", "-W", "-f=${Package} ${Essential}\n"])
    return {row.split()[0] for row in rows if row.endswith(" yes")}


def with_dependencies(packages):
    """The packages and everything they depend on, as apt installs them without recommends."""
    rows = lines_of(["apt-cache", "depends", "--recurse", "--no-recommends", "--no-suggests",
                     "--no-conflicts", "--no-breaks", "--no-replaces", "--no-enhances"]
                    + sorted(packages))
    found = set(packages)
    for row in rows:
        # "name" heads a package's list, "  Depends: name" or " |Depends: name" are its entries.
        name = row.split(": ", 1)[1] if row.startswith(" ") and ": " in row else row
        name = name.strip().split(":")[0]
        if name and not name.startswith("<"):
            found.add(name)
    return found


def traced_programs(command, trace):
    # Debian's own PATH, so that a program installed by hand earlier on this machine's PATH (a
    # local python3 and the helpers it starts) does not stand in for the system's.
    environment = dict(os.environ, ZELT_UPDATE_HOST="terminal", PATH=DEBIAN_PATH)
    status = subprocess.run(["strace", "-f", "--seccomp-bpf", "-qq", "-e", "trace=execve", "-e",
                             "signal=none", "-o", trace] + command, cwd=ROOT, env=environment)
    if status.returncode != 0:
        sys.exit("check-base-packages: %s failed with status %d"
                 % (" ".join(command), status.returncode))
    with open(trace, encoding="utf-8", errors="replace") as lines:
        return {m.group(1) for m in map(EXECVE.match, lines) if m}


def owner(path):
    """The package that holds the program, under any of its names (usr-merge, alternatives)."""
    real = os.path.realpath(path)
    for candidate in (path, real, re.sub(r"^/usr/", "/", real), re.sub(r"^/usr/", "/", path)):
        result = subprocess.run(["dpkg-query", "-S", candidate], capture_output=True, text=True)
        for line in result.stdout.splitlines() if result.returncode == 0 else []:
            if not line.startswith("diversion by "):
                return line.split(":")[0].split(",")[0].strip()
    return None


def system_program(path):
    """What a bare Debian runs for a program found outside the packages (a local python3 earlier
    on the PATH): the program of that name in the system's folders, or None."""
    for folder in ("/usr/bin", "/bin", "/usr/sbin", "/sbin"):
        candidate = os.path.join(folder, os.path.basename(path))
        if os.path.exists(candidate):
            return candidate
    return None


def local_install(path):
    """A helper of a program installed under the home folder (pyenv's, started by the python3
    that a build cache found there): a bare Debian runs the system's program instead."""
    home = os.path.realpath(os.path.expanduser("~"))
    return os.path.realpath(path).startswith(home + os.sep)


def ours(path):
    """Programs of the tree and of the runs' own folders, and lookups that found nothing."""
    real = os.path.realpath(path)
    temporary = os.path.realpath(tempfile.gettempdir())
    return (not os.path.exists(path) or real.startswith(ROOT + os.sep)
            or real.startswith(temporary + os.sep))


def main():
    base = base_packages()
    allowed = with_dependencies(base) | essential_packages()
    problems = []
    with tempfile.TemporaryDirectory() as folder:
        for command in COMMANDS:
            programs = traced_programs(command, os.path.join(folder, "trace"))
            for path in sorted(p for p in programs if not ours(p)):
                package = owner(path)
                if package is None and system_program(path) is not None:
                    path = system_program(path)
                    package = owner(path)
                if package is None and local_install(path):
                    print("check-base-packages: %s, a local install, stands for a system program"
                          % path)
                elif package is None:
                    problems.append("%s (%s) is in no package" % (path, " ".join(command)))
                elif package.split(":")[0] not in allowed:
                    problems.append("%s (%s) comes from %s, which the base list does not bring"
                                    % (path, " ".join(command), package))
            print("check-base-packages: %s started %d programs" % (" ".join(command), len(programs)))
    for problem in problems:
        print("check-base-packages: " + problem, file=sys.stderr)
    if problems:
        return 1
    print("check-base-packages: every program comes from the base list: " + " ".join(sorted(base)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
