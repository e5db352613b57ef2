#!/usr/bin/env python3
"""Fails on any include of a folder above the including file's own.

One include root serves the whole tree, so the compiler alone would accept a back edge.
The order: app -> ui -> update -> (firmware, serial) -> resources -> platform."""
import pathlib
import re
import sys

LEVEL = {"platform": 0, "resources": 1, "firmware": 2, "serial": 2, "update": 3, "ui": 4, "app": 5}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')


def back_edges(root):
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp") or path.parts[len(root.parts)] not in LEVEL:
            continue
        own = path.parts[len(root.parts)]
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or match.group(1) not in LEVEL or match.group(1) == own:
                continue
            # Siblings are as bad as a folder above: firmware/ and serial/ know nothing of each other.
            if LEVEL[match.group(1)] >= LEVEL[own]:
                yield f"{path.relative_to(root)}:{number}: {own}/ includes {match.group(1)}/"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    found = list(back_edges(root))
    for edge in found:
        print(edge)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
