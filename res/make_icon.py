#!/usr/bin/env python3
"""Draws the program icon, a calculator with a display and a grid of keys, into batchcalc.ico.

Every size is drawn from the same shapes (not scaled from one bitmap), with 4 x 4 samples per
pixel for smooth edges, and stored as a 32-bit image with alpha. Run: python3 res/make_icon.py
"""
import os
import struct

SIZES = (16, 24, 32, 40, 48, 64, 96, 128)
SAMPLES = 4

BODY = (0x80, 0x00, 0x00)      # maroon, the colour of the window's heading label
DISPLAY = (0xE8, 0xF4, 0xE0)
DIGITS = (0x00, 0x00, 0x80)    # navy
KEY = (0xF4, 0xF0, 0xE8)
EQUALS = (0xF0, 0xB0, 0x30)


def rounded_box(x, y, left, top, right, bottom, radius):
    """True when (x, y), in units of the icon's width, lies inside the rounded rectangle."""
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def keys():
    """The key grid: four columns, three rows; the last key of the last row is "="."""
    boxes = []
    for row in range(3):
        for col in range(4):
            left = 0.20 + col * 0.155
            top = 0.45 + row * 0.155
            colour = EQUALS if (row, col) == (2, 3) else KEY
            boxes.append((left, top, left + 0.12, top + 0.12, colour))
    return boxes


KEYS = keys()


def colour_at(x, y):
    """The colour of one sample point, or None outside the calculator."""
    if not rounded_box(x, y, 0.10, 0.04, 0.90, 0.96, 0.10):
        return None
    for left, top, right, bottom, colour in KEYS:
        if rounded_box(x, y, left, top, right, bottom, 0.025):
            return colour
    if rounded_box(x, y, 0.18, 0.12, 0.82, 0.36, 0.04):
        # Three digit-like bars on the right of the display.
        for k in range(3):
            bar_left = 0.50 + k * 0.10
            if bar_left <= x <= bar_left + 0.06 and 0.18 <= y <= 0.30:
                return DIGITS
        return DISPLAY
    return BODY


def render(size):
    """Rows of (b, g, r, a) pixels, top row first."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            total = [0, 0, 0]
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((px + (sx + 0.5) / SAMPLES) / size,
                                  (py + (sy + 0.5) / SAMPLES) / size)
                    if c is not None:
                        covered += 1
                        for i in range(3):
                            total[i] += c[i]
            if covered == 0:
                row.append((0, 0, 0, 0))
            else:
                r, g, b = (round(t / covered) for t in total)
                row.append((b, g, r, round(255 * covered / SAMPLES ** 2)))
        rows.append(row)
    return rows


def dib(size):
    """One icon image: a BITMAPINFOHEADER of double height, the pixels bottom-up, an AND mask."""
    rows = render(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes(v for px in row for v in px) for row in reversed(rows))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, px in enumerate(row):
            if px[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + pixels + bytes(mask)


def main():
    images = [dib(size) for size in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    out += b"".join(images)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "batchcalc.ico")
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
