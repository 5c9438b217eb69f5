"""Draws the program icon, a shaded cube, and writes it with a resource script: draw_icon.py FOLDER."""

import struct
import sys
from pathlib import Path

SIZES = (16, 32, 48)
SAMPLES = 4  # along each edge of a pixel
TOP, LEFT, RIGHT = (0x5A, 0xB4, 0xFA), (0x28, 0x6E, 0xE1), (0x1E, 0x3C, 0x96)  # blue, green, red
TAN_30 = 0.577


def face_at(x, y):
    """The colour of the cube, seen along a diagonal, at a point of the square from -1 to 1; None beside it."""
    if abs(x) > 0.84 or abs(y) > 0.97 - abs(x) * TAN_30:
        return None
    return TOP if y > abs(x) * TAN_30 else LEFT if x < 0 else RIGHT


def pixel(column, row, size):
    offsets = [(i + 0.5) / SAMPLES for i in range(SAMPLES)]
    faces = [face_at((column + u) * 2 / size - 1, (row + v) * 2 / size - 1) for u in offsets for v in offsets]
    hits = [face for face in faces if face]
    colour = [sum(channel) // len(hits) for channel in zip(*hits)] or [0, 0, 0]
    return bytes([*colour, 255 * len(hits) // len(faces)])


def image(size):
    header = struct.pack("<IiiHH24x", 40, size, size * 2, 1, 32)
    mask = bytes((size + 31) // 32 * 4 * size)
    return header + b"".join(pixel(column, row, size) for row in range(size) for column in range(size)) + mask


def icon():
    images = [image(size) for size in SIZES]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    for size, data in zip(SIZES, images):
        directory += struct.pack("<BBxxHHII", size, size, 1, 32, len(data), offset)
        offset += len(data)
    return directory + b"".join(images)


if __name__ == "__main__":
    folder = Path(sys.argv[1])
    (folder / "tesmar.ico").write_bytes(icon())
    (folder / "icon.rc").write_text(f'101 ICON "{folder / "tesmar.ico"}"\n')
