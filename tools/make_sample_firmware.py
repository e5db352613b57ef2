#!/usr/bin/env python3
"""Writes the sample firmware shipped for demonstrations and tests.

The bytes are a fixed pseudo-random pattern (a 32-bit linear congruential generator), so every
page differs from its neighbours and a page sent at the wrong offset is caught. The length is
deliberately not a whole number of 256-byte pages.
"""
import sys

LENGTH = 40000


def pattern(length):
    state = 0x1D872B41
    out = bytearray()
    for _ in range(length):
        state = (state * 1664525 + 1013904223) & 0xFFFFFFFF
        out.append(state >> 24)
    return bytes(out)


if __name__ == "__main__":
    path = sys.argv[1] if len(sys.argv) > 1 else "TQ91_ZQT_v1.07.bin"
    length = int(sys.argv[2]) if len(sys.argv) > 2 else LENGTH
    with open(path, "wb") as f:
        f.write(pattern(length))
