#!/usr/bin/env python3
"""Writes the application icon as PNG files for the Linux desktop's hicolor theme, from the same
drawing as the window's icon (icon 128 in app.ico, see draw_pictures.py).

Usage: draw_icon_pngs.py OUTPUT_FOLDER [SIZE ...]   (default sizes: 16 32 48 128 256)
Writes OUTPUT_FOLDER/<size>x<size>/apps/zelt-update.png. Only the standard library is used.
"""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_pictures import icon_image_pixels  # noqa: E402

ICON_NAME = "zelt-update"
SIZES = (16, 32, 48, 128, 256)


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_bytes(rows):
    height, width = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        for pixel in row:
            raw += bytes(pixel)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + png_chunk(b"IEND", b""))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sizes = [int(size) for size in sys.argv[2:]] or SIZES
    for size in sizes:
        folder = os.path.join(sys.argv[1], "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, ICON_NAME + ".png"), "wb") as out:
            out.write(png_bytes(icon_image_pixels(size)))


if __name__ == "__main__":
    main()
