"""Draws the texture of the shadows that entities cast on their floor: draw_shadow.py FILE.

A black disc whose opacity falls smoothly from the middle to the rim, as 64 x 64 pixels of 32-bit ARGB in a DDS file
without mip levels.
"""

import struct
import sys

SIZE = 64
FULL_TO = 0.35  # of the radius: fully dark inside, fading outside


def alpha(column, row):
    dx = (column + 0.5) / SIZE * 2 - 1
    dy = (row + 0.5) / SIZE * 2 - 1
    distance = (dx * dx + dy * dy) ** 0.5
    if distance >= 1:
        return 0
    fade = min(1.0, (1 - distance) / (1 - FULL_TO))
    return round(255 * fade * fade * (3 - 2 * fade))


def dds(width, height, pixels):
    caps_height_width_format = 0x1007
    rgb_with_alpha = 0x41
    texture = 0x1000
    header = struct.pack("<4sIIIIIII44x", b"DDS ", 124, caps_height_width_format, height, width, 0, 0, 1)
    pixel_format = struct.pack("<IIIIIIII", 32, rgb_with_alpha, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)
    caps = struct.pack("<IIIII", texture, 0, 0, 0, 0)
    return header + pixel_format + caps + pixels


def main(path):
    pixels = b"".join(struct.pack("<I", alpha(x, y) << 24) for y in range(SIZE) for x in range(SIZE))
    with open(path, "wb") as file:
        file.write(dds(SIZE, SIZE, pixels))


if __name__ == "__main__":
    main(sys.argv[1])
