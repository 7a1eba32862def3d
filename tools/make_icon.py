#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Turn the icon's text pixel map into the window icon and its derived sizes.

    /usr/bin/python3 tools/make_icon.py [MAP]

MAP defaults to content/pictures/icon/emtest-icon.txt. Beside it this writes:

  emtest.ico           Windows icon: one 32 x 32 image, 4 bits per pixel,
                       16-colour table, AND mask for transparency (766 bytes)
  emtest-NN.png        NN = 32, 48, 64, 128: nearest-neighbour enlargements
  emtest.svg           one rectangle per horizontal run of equal pixels

All come from the one map, so the sizes cannot drift apart. Standard library
only (PNG written with zlib).
"""

import os
import struct
import sys
import zlib

SIZE = 32
PNG_SIZES = (32, 48, 64, 128)
TRANSPARENT = "."


def read_map(path):
    """Return (palette, rows): palette maps a character to (index, (r, g, b));
    rows are SIZE strings of SIZE characters."""
    palette = {}
    rows = []
    in_pixels = False
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if in_pixels:
                if line.strip():
                    rows.append(line)
                continue
            if not line.strip() or line.startswith("#"):
                continue
            if line == "pixels":
                in_pixels = True
                continue
            fields = line.split()
            if fields[0] != "palette" or len(fields) < 4:
                sys.exit("%s:%d: expected 'palette CHAR INDEX #RRGGBB' or 'pixels'"
                         % (path, number))
            char, index, colour = fields[1], int(fields[2]), fields[3]
            if len(char) != 1 or char == TRANSPARENT or not 0 <= index < 16:
                sys.exit("%s:%d: bad palette entry" % (path, number))
            palette[char] = (index, tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5)))
    if len(rows) != SIZE or any(len(r) != SIZE for r in rows):
        sys.exit("%s: the picture must be %d lines of %d characters"
                 % (path, SIZE, SIZE))
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            if c != TRANSPARENT and c not in palette:
                sys.exit("%s: pixel (%d, %d) uses '%s', which is not in the palette"
                         % (path, x, y, c))
    if sorted(i for i, _ in palette.values()) != list(range(16)):
        sys.exit("%s: the palette must give each index 0..15 exactly once" % path)
    return palette, rows


def ico_bytes(palette, rows):
    table = [None] * 16
    for index, rgb in palette.values():
        table[index] = rgb
    xor = bytearray()
    mask = bytearray()
    for row in reversed(rows):  # DIB rows run bottom-up
        indices = [palette[c][0] if c != TRANSPARENT else 0 for c in row]
        for x in range(0, SIZE, 2):
            xor.append(indices[x] << 4 | indices[x + 1])
        bits = 0
        for c in row:
            bits = bits << 1 | (c == TRANSPARENT)
        mask += struct.pack(">I", bits)  # 32 bits: already a multiple of 4 bytes
    image = (
        struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0,
                    len(xor) + len(mask), 0, 0, 16, 0)
        + b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in table)
        + bytes(xor) + bytes(mask)
    )
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    data = header + entry + image
    assert len(data) == 766, len(data)
    return data


def png_bytes(palette, rows, size):
    """RGBA PNG, each output pixel taking the map pixel under its centre."""
    raw = bytearray()
    for y in range(size):
        row = rows[y * SIZE // size]
        raw.append(0)  # filter: none
        for x in range(size):
            c = row[x * SIZE // size]
            if c == TRANSPARENT:
                raw += b"\0\0\0\0"
            else:
                raw += bytes(palette[c][1]) + b"\xff"

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def svg_text(palette, rows):
    rects = []
    for y, row in enumerate(rows):
        x = 0
        while x < SIZE:
            c = row[x]
            end = x
            while end < SIZE and row[end] == c:
                end += 1
            if c != TRANSPARENT:
                rects.append('<rect x="%d" y="%d" width="%d" height="1" fill="#%02x%02x%02x"/>'
                             % ((x, y, end - x) + palette[c][1]))
            x = end
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
            'viewBox="0 0 %d %d" shape-rendering="crispEdges">\n%s\n</svg>\n'
            % (SIZE, SIZE, SIZE, SIZE, "\n".join(rects)))


def write(path, data):
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode, **({} if mode == "wb" else {"encoding": "utf-8"})) as f:
        f.write(data)
    print("wrote %s (%d bytes)" % (path, os.path.getsize(path)))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "content", "pictures", "icon", "emtest-icon.txt")
    source = os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else default)
    out = os.path.dirname(source)
    palette, rows = read_map(source)
    write(os.path.join(out, "emtest.ico"), ico_bytes(palette, rows))
    for size in PNG_SIZES:
        write(os.path.join(out, "emtest-%d.png" % size), png_bytes(palette, rows, size))
    write(os.path.join(out, "emtest.svg"), svg_text(palette, rows))


if __name__ == "__main__":
    main()
