#!/usr/bin/env python3
"""Writes the page-head logos of the print forms as placeable Windows metafiles: a stylised
radiator (five sections under a header bar) beside a wave of warm water, in colour (logo.wmf)
and in black and white (logosw.wmf). Run it again after changing the drawing.
The shapes are polygons, which every output fills."""

import struct

W, H = 2400, 1000  # logical units; 1440 per inch


def record(function, *words):
    return struct.pack('<IH', 3 + len(words), function) + b''.join(struct.pack('<H', w & 0xFFFF) for w in words)


def colour(rgb):
    r, g, b = rgb
    value = r | (g << 8) | (b << 16)
    return value & 0xFFFF, value >> 16


def brush(rgb):
    lo, hi = colour(rgb)
    return record(0x02FC, 0, lo, hi, 0)


def pen(rgb, width):
    lo, hi = colour(rgb)
    return record(0x02FA, 0, width, 0, lo, hi)


def select(index):
    return record(0x012D, index)


def delete(index):
    return record(0x01F0, index)


def rectangle(left, top, right, bottom):
    # As a polygon: the PDF conversion of the writer library outlines rectangle records only.
    return polygon([(left, top), (right, top), (right, bottom), (left, bottom)])


def polygon(points):
    words = [len(points)]
    for x, y in points:
        words += [x, y]
    return record(0x0324, *words)


def logo(section, wave, frame):
    body = record(0x020B, 0, 0) + record(0x020C, H, W)  # window origin, extent (y, x)
    body += pen(frame, 10) + select(0) + brush(section) + select(1)
    body += rectangle(100, 120, 1300, 220)
    for i in range(5):
        x = 160 + i * 230
        body += rectangle(x, 260, x + 160, 880)
    body += delete(1) + brush(wave) + select(1)
    points = []
    for i in range(0, 21):
        x = 1450 + i * 45
        y = 500 + (120 if i % 4 in (1, 2) else -120) * (1 if i % 2 else 0)
        points.append((x, y))
    points += [(2350, 880), (1450, 880)]
    body += polygon(points)
    body += record(0x0000)
    header = struct.pack('<HHHIHIH', 1, 9, 0x0300, (18 + len(body)) // 2, 2, 4 + 2 * len(points) + 1, 0)
    placeable = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, W, H, 1440, 0)
    checksum = 0
    for (word,) in struct.iter_unpack('<H', placeable):
        checksum ^= word
    return placeable + struct.pack('<H', checksum) + header + body


with open('logo.wmf', 'wb') as f:
    f.write(logo((200, 30, 40), (240, 140, 30), (90, 10, 20)))
with open('logosw.wmf', 'wb') as f:
    f.write(logo((40, 40, 40), (150, 150, 150), (0, 0, 0)))
