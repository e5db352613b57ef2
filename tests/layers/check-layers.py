#!/usr/bin/env python3
"""Fails on any include of a folder above the including file's own.

One include root serves the whole tree, so the compiler alone would accept a back edge.
The order: app -> ui -> update -> record -> (firmware, serial, companion) -> resources -> platform.

Tests sit at their layer: tests/<folder> at its folder's, tests/qt and tests/terminal at app's
(they drive the window through app/), tests/support at update's (a fake view, device and clock,
nothing of the window), tests/simulator below everything (it knows the simulator only through its
line), and the end-to-end and Wine tests above the whole program. A test includes its own
folder, the folders below it and tests/support."""
import pathlib
import re
import sys

LEVEL = {"platform": 0, "resources": 1, "firmware": 2, "serial": 2, "record": 3, "update": 4, "ui": 5, "app": 6}
# The companion hand-off is desktop messaging, not serial I/O: a folder of its own at serial's level.
LEVEL["companion"] = LEVEL["serial"]
WHOLE_PROGRAM = 7
# Each test folder and the source folder whose level it takes; None: above the whole program.
TEST_LAYER = {folder: folder for folder in LEVEL}
TEST_LAYER.update({"qt": "app", "terminal": "app", "support": "update", "simulator": "platform",
                   "e2e": None, "wine": None})
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def test_level(folder):
    layer = TEST_LAYER[folder]
    return WHOLE_PROGRAM if layer is None else LEVEL[layer]


def included_layer(path):
    """(kind, folder, level) of an included path in the tree, or None for anything else."""
    parts = path.split("/")
    if len(parts) > 1 and parts[0] in LEVEL:
        return "source", parts[0], LEVEL[parts[0]]
    if len(parts) > 2 and parts[0] == "tests" and parts[1] in TEST_LAYER:
        return "test", parts[1], test_level(parts[1])
    return None


def source_edge(own, included):
    kind, folder, level = included
    # Siblings are as bad as a folder above: firmware/, serial/ and companion/ know nothing of each
    # other.
    return kind == "test" or (folder != own and level >= LEVEL[own])


def test_edge(own, included):
    kind, folder, level = included
    if kind == "test":
        return folder not in (own, "support") and level >= test_level(own)
    layer = TEST_LAYER[own]
    return layer is not None and folder != layer and level >= LEVEL[layer]


def files_to_check(root):
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        parts = path.relative_to(root).parts
        if parts[0] in LEVEL:
            yield path, parts[0], source_edge
        elif parts[0] == "tests" and len(parts) > 2 and parts[1] in TEST_LAYER:
            yield path, parts[1], test_edge


def back_edges(root):
    for path, own, is_edge in files_to_check(root):
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            included = included_layer(match.group(1)) if match else None
            if included and is_edge(own, included):
                where = "tests/" + own if is_edge is test_edge else own
                yield f"{path.relative_to(root)}:{number}: {where}/ includes {match.group(1)}"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    found = list(back_edges(root))
    for edge in found:
        print(edge)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
