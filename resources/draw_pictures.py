#!/usr/bin/env python3
"""Draws the program's pictures: the TQ9.1 logo (logo.bmp, bitmap 139: 50 x 50, 24-bit) and the
application icon (app.ico, icon 128: 32 x 32 and 16 x 16, 32-bit with alpha).

The logo is a square with a dark border holding radio waves above the model name, on a pure
white surround: its corners are white, and the white inside the border is enclosed by it, so a
surface fill from the corners reaches the surround only.

Usage: draw_pictures.py [output folder]   (default: this script's folder)
Only the standard library is used.
"""
import math
import os
import struct
import sys

WHITE = (255, 255, 255)
NAVY = (24, 40, 88)        # the border and the name band
WAVE = (0, 110, 200)       # radio waves
DOT = (192, 0, 0)          # the transmitter

# A 5 x 7 pixel face for the model name; '#' is ink.
GLYPHS = {
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."],
    ".": [".", ".", ".", ".", ".", ".", "#"],
    "1": [".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"],
}
MODEL_NAME = "TQ9.1"


def blend(under, over, coverage):
    return tuple(round(u + (o - u) * coverage) for u, o in zip(under, over))


def coverage(inside, x, y, samples=4):
    """Share of pixel (x, y) that the shape `inside` covers, from samples x samples points."""
    hits = 0
    for sy in range(samples):
        for sx in range(samples):
            if inside(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples):
                hits += 1
    return hits / (samples * samples)


def wave_shape(cx, cy, radii, half_width, spread_degrees):
    """Arcs around (cx, cy) that open upwards."""
    def inside(px, py):
        dx, dy = px - cx, py - cy
        if dy >= 0:
            return False
        angle = math.degrees(math.atan2(-dy, dx))  # 90 is straight up
        if abs(angle - 90) > spread_degrees:
            return False
        distance = math.hypot(dx, dy)
        return any(abs(distance - r) <= half_width for r in radii)
    return inside


def disc_shape(cx, cy, radius):
    return lambda px, py: math.hypot(px - cx, py - cy) <= radius


def text_pixels(text, left, top):
    ink = set()
    x = left
    for ch in text:
        rows = GLYPHS[ch]
        for row, line in enumerate(rows):
            for column, mark in enumerate(line):
                if mark == "#":
                    ink.add((x + column, top + row))
        x += len(rows[0]) + 1
    return ink


def text_width(text):
    return sum(len(GLYPHS[ch][0]) + 1 for ch in text) - 1


def draw_logo():
    size = 50
    image = [[WHITE] * size for _ in range(size)]
    outer, border = (2, 47), 3          # the square, inclusive, and its border width
    inner = (outer[0] + border, outer[1] - border)
    band_top = 34
    for y in range(outer[0], outer[1] + 1):
        for x in range(outer[0], outer[1] + 1):
            in_inner = inner[0] <= x <= inner[1] and inner[0] <= y < band_top
            image[y][x] = WHITE if in_inner else NAVY
    # Radio waves from the transmitter in the middle above the band.
    cx, cy = 25.0, 30.0
    waves = wave_shape(cx, cy, (7.0, 13.0, 19.0), 1.3, 50)
    dot = disc_shape(cx, cy - 0.5, 2.6)
    for y in range(inner[0], band_top):
        for x in range(inner[0], inner[1] + 1):
            image[y][x] = blend(image[y][x], WAVE, coverage(waves, x, y))
            image[y][x] = blend(image[y][x], DOT, coverage(dot, x, y))
    # The model name in white on the band.
    left = (size - text_width(MODEL_NAME)) // 2
    for x, y in text_pixels(MODEL_NAME, left, band_top + 3):
        image[y][x] = WHITE
    return image


def icon_image_pixels(size):
    """A rounded navy tile with white radio waves over a red transmitter; RGBA rows."""
    unit = size / 32
    radius = 5 * unit
    low, high = 1 * unit, size - 1 * unit

    def tile(px, py):
        qx = min(max(px, low + radius), high - radius)
        qy = min(max(py, low + radius), high - radius)
        return math.hypot(px - qx, py - qy) <= radius

    cx, cy = size / 2, 24 * unit
    if size >= 32:
        waves = wave_shape(cx, cy, (7 * unit, 13 * unit, 19 * unit), 1.6 * unit, 48)
    else:  # two waves, each about a pixel and a half wide
        waves = wave_shape(cx, cy, (4.2, 8.0), 0.8, 48)
    dot = disc_shape(cx, cy - 0.5 * unit, 3 * unit)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            alpha = coverage(tile, x, y)
            colour = blend(NAVY, WHITE, coverage(waves, x, y))
            colour = blend(colour, DOT, coverage(dot, x, y))
            row.append(colour + (round(255 * alpha),))
        rows.append(row)
    return rows


def write_bmp(path, image):
    height, width = len(image), len(image[0])
    row_size = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(image):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        data += line + bytes(row_size - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    with open(path, "wb") as out:
        out.write(header + info + data)


def icon_entry(size):
    """One image of an .ico: a 32-bit bottom-up DIB of twice the height, then the AND mask."""
    colours = bytearray()
    mask = bytearray()
    mask_row_size = ((size + 31) // 32) * 4
    for row in reversed(icon_image_pixels(size)):
        bits = bytearray(mask_row_size)
        for x, (r, g, b, a) in enumerate(row):
            colours += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    info = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, len(colours) + len(mask), 0, 0, 0, 0)
    return info + colours + mask


def write_ico(path, sizes):
    images = [icon_entry(size) for size in sizes]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for size, image in zip(sizes, images):
        directory += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(path, "wb") as out:
        out.write(directory + b"".join(images))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    write_bmp(os.path.join(folder, "logo.bmp"), draw_logo())
    write_ico(os.path.join(folder, "app.ico"), [32, 16])


if __name__ == "__main__":
    main()
