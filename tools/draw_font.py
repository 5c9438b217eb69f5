"""Turns the character picture of the built-in font into a 24-bit PCX file: draw_font.py SOURCE OUTPUT

The source explains its own format.
"""
import itertools
import struct
import sys

BLACK = (0, 0, 0)
RUN_MARK = 0xC0
LONGEST_RUN = 63


def read_picture(path):
    """The rows of the image, each a list of (red, green, blue)."""
    inks = {".": BLACK, " ": BLACK}
    rows, left, y = [], 0, 0
    with open(path, encoding="ascii") as source:
        for number, line in enumerate(source.read().splitlines(), 1):
            try:
                match line.split():
                    case [] | [";", *_]:
                        pass
                    case ["size", width, height]:
                        rows = [[BLACK] * int(width) for _ in range(int(height))]
                    case ["ink", character, red, green, blue]:
                        inks[character] = (int(red), int(green), int(blue))
                    case ["at", column, row]:
                        left, y = int(column), int(row)
                    case _:
                        for x, character in enumerate(line, left):
                            rows[y][x] = inks[character]
                        y += 1
            except (IndexError, KeyError, ValueError):
                sys.exit(f"{path}:{number}: a bad number, an unknown ink, or a pixel outside the image")
    return rows


def pack_line(values):
    packed = bytearray()
    for value, run in itertools.groupby(values):
        count = len(list(run))
        for start in range(0, count, LONGEST_RUN):
            packed += bytes([RUN_MARK | min(count - start, LONGEST_RUN), value])
    return packed


def encode_pcx(rows):
    width, height = len(rows[0]), len(rows)
    header = struct.pack("<4B6H49xBH60x", 10, 5, 1, 8, 0, 0, width - 1, height - 1, 72, 72, 3, width)
    return header + b"".join(pack_line(plane) for row in rows for plane in zip(*row))


if __name__ == "__main__":
    image = encode_pcx(read_picture(sys.argv[1]))
    with open(sys.argv[2], "wb") as output:
        output.write(image)
