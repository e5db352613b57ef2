#!/usr/bin/env python3
"""Draws the placeholder pictures of the Windows resources: app.ico (32 x 32 and 16 x 16)
and logo.bmp (50 x 50, 24-bit, white surround). The real pictures replace them later.

Usage: make_placeholder_pictures.py [output folder]   (default: this script's folder)
"""
import math
import os
import struct
import sys

WHITE = (255, 255, 255)
BORDER = (32, 48, 96)
WAVE = (0, 112, 192)
FACE = (0, 90, 170)


def logo_pixel(x, y):
    """A square with a dark border, radio waves inside; pure white around it."""
    if not (4 <= x <= 45 and 4 <= y <= 45):
        return WHITE
    if x <= 6 or x >= 43 or y <= 6 or y >= 43:
        return BORDER
    # Arcs around an antenna foot at the lower left of the square.
    distance = math.hypot(x - 12, y - 36)
    if 6 <= y <= 36 and x >= 12 and any(abs(distance - r) < 1.3 for r in (8, 15, 22)):
        return WAVE
    if 11 <= x <= 13 and 30 <= y <= 40:
        return BORDER
    return WHITE


def icon_pixel(x, y, size):
    """A blue tile with a white arrow pointing down onto a bar: an update."""
    inset = size // 16
    if not (inset <= x < size - inset and inset <= y < size - inset):
        return None  # transparent
    middle = size / 2
    unit = size / 32
    shaft = abs(x + 0.5 - middle) < 3 * unit and 6 * unit <= y < 17 * unit
    head = 17 * unit <= y < 23 * unit and abs(x + 0.5 - middle) < (23 * unit - y)
    bar = 25 * unit <= y < 27 * unit and 7 * unit <= x < size - 7 * unit
    return WHITE if shaft or head or bar else FACE


def write_bmp(path, width, height, pixel):
    row_size = (width * 3 + 3) & ~3
    rows = bytearray()
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        rows += row + bytes(row_size - len(row))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(rows), 0, 0, 14 + len(header))
    with open(path, "wb") as out:
        out.write(file_header + header + rows)


def icon_image(size):
    colours = bytearray()
    mask = bytearray()
    mask_row_size = ((size + 31) // 32) * 4
    for y in reversed(range(size)):
        bits = 0
        mask_row = bytearray()
        for x in range(size):
            colour = icon_pixel(x, y, size)
            if colour is None:
                colours += bytes((0, 0, 0, 0))
                bits |= 0x80 >> (x % 8)
            else:
                r, g, b = colour
                colours += bytes((b, g, r, 255))
            if x % 8 == 7:
                mask_row.append(bits)
                bits = 0
        mask += mask_row + bytes(mask_row_size - len(mask_row))
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, len(colours) + len(mask), 0, 0, 0, 0)
    return header + colours + mask


def write_ico(path, sizes):
    images = [icon_image(size) for size in sizes]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for size, image in zip(sizes, images):
        directory += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(path, "wb") as out:
        out.write(directory + b"".join(images))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    write_bmp(os.path.join(folder, "logo.bmp"), 50, 50, logo_pixel)
    write_ico(os.path.join(folder, "app.ico"), [32, 16])


if __name__ == "__main__":
    main()
