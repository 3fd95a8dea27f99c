#!/usr/bin/env python3
"""Draws the Mornix product mark and writes the two application icons.

    resources/client.ico  icon 107: the mark with a margin, for the window class,
                          the taskbar and the about box
    resources/small.ico   icon 108: the same mark filling the square with a heavier
                          "M", so that it still reads when shrunk to 16 x 16

Each file holds one 64 x 64 image as a classic 32-bit BGRA DIB (straight, not
premultiplied alpha) followed by its 1-bit AND mask; no PNG. The drawing is plain
arithmetic on distances, so the output is the same byte for byte on every run.
The generated files are committed, the build does not run this script.

    python3 scripts/make_icons.py            # rewrite both files
    python3 scripts/make_icons.py --check    # exit 1 if a committed file differs
"""

import argparse
import math
import os
import struct
import sys

SIZE = 64

# Brand colours (R, G, B): a blue that darkens slightly towards the bottom.
TOP_COLOUR = (0x2F, 0x86, 0xEB)
BOTTOM_COLOUR = (0x17, 0x5C, 0xC4)
MARK_COLOUR = (0xFF, 0xFF, 0xFF)


def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def rounded_square_distance(px, py, left, top, right, bottom, radius):
    """Signed distance (pixels) from (px, py) to a rounded rectangle; negative inside."""
    cx = (left + right) / 2.0
    cy = (top + bottom) / 2.0
    hx = (right - left) / 2.0 - radius
    hy = (bottom - top) / 2.0 - radius
    qx = abs(px - cx) - hx
    qy = abs(py - cy) - hy
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    inside = min(max(qx, qy), 0.0)
    return outside + inside - radius


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = clamp01(t)
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def letter_m_distance(px, py, left, top, right, bottom, stroke):
    """Signed distance to a stroked "M" whose outer box is left..right x top..bottom.

    The letter is one polyline (left leg, the two diagonals, right leg) drawn with
    round joins, then cut flat at the top and bottom edges of its box.
    """
    half = stroke / 2.0
    x0 = left + half
    x1 = right - half
    mid = (left + right) / 2.0
    # The diagonals meet a little below the middle of the letter.
    valley = top + (bottom - top) * 0.62
    points = [(x0, bottom + stroke), (x0, top + half), (mid, valley),
              (x1, top + half), (x1, bottom + stroke)]
    d = min(segment_distance(px, py, *points[i], *points[i + 1])
            for i in range(len(points) - 1)) - half
    band = max(top - py, py - bottom)   # flat cut at the top and bottom
    return max(d, band)


def lerp(a, b, t):
    return a + (b - a) * t


def over(dst, src_rgb, src_alpha):
    """Straight-alpha "source over destination"; colours are floats 0..255."""
    r, g, b, a = dst
    out_a = src_alpha + a * (1.0 - src_alpha)
    if out_a <= 0.0:
        return (0.0, 0.0, 0.0, 0.0)
    mix = [(s * src_alpha + d * a * (1.0 - src_alpha)) / out_a
           for s, d in zip(src_rgb, (r, g, b))]
    return (mix[0], mix[1], mix[2], out_a)


def draw_mark(margin, radius, stroke, letter_inset):
    """Returns SIZE*SIZE (r, g, b, a) byte tuples, top row first."""
    pixels = []
    lo, hi = float(margin), float(SIZE - margin)
    m_left = lo + letter_inset
    m_right = hi - letter_inset
    m_height = (m_right - m_left) * 0.78
    m_top = (SIZE - m_height) / 2.0
    m_bottom = m_top + m_height
    for y in range(SIZE):
        for x in range(SIZE):
            px, py = x + 0.5, y + 0.5
            # Coverage from the signed distance: a one-pixel ramp across each edge.
            square = clamp01(0.5 - rounded_square_distance(px, py, lo, lo, hi, hi, radius))
            t = clamp01((py - lo) / (hi - lo))
            fill = tuple(lerp(TOP_COLOUR[i], BOTTOM_COLOUR[i], t) for i in range(3))
            colour = over((0.0, 0.0, 0.0, 0.0), fill, square)
            letter = clamp01(0.5 - letter_m_distance(px, py, m_left, m_top, m_right, m_bottom,
                                                     stroke))
            colour = over(colour, MARK_COLOUR, min(letter, square))
            r, g, b, a = colour
            alpha = int(round(a * 255.0))
            if alpha == 0:
                pixels.append((0, 0, 0, 0))
            else:
                pixels.append((int(round(r)), int(round(g)), int(round(b)), alpha))
    return pixels


def ico_bytes(pixels):
    """A one-image .ico: ICONDIR, one ICONDIRENTRY, BITMAPINFOHEADER, BGRA rows, AND mask."""
    mask_stride = ((SIZE + 31) // 32) * 4
    xor_size = SIZE * SIZE * 4
    and_size = mask_stride * SIZE
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, 32, 0,
                         xor_size + and_size, 0, 0, 0, 0)
    xor_rows = bytearray()
    and_rows = bytearray()
    for y in range(SIZE - 1, -1, -1):   # DIB rows run bottom-up
        row = pixels[y * SIZE:(y + 1) * SIZE]
        for r, g, b, a in row:
            xor_rows += bytes((b, g, r, a))
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:   # fully transparent: let the screen show through
                bits[x // 8] |= 0x80 >> (x % 8)
        and_rows += bits
    image = header + xor_rows + and_rows
    directory = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', SIZE % 256, SIZE % 256, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


ICONS = {
    # file name: (margin, corner radius, stroke width of the M, inset of the M in the square)
    'client.ico': (3, 13.0, 7.0, 12.0),
    'small.ico': (0, 12.0, 10.0, 10.0),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--check', action='store_true',
                        help='compare with the files in resources/ instead of writing them')
    parser.add_argument('--out', default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                      '..', 'resources'),
                        help='output folder (default: resources/ of this repository)')
    args = parser.parse_args()
    stale = []
    for name, params in ICONS.items():
        data = ico_bytes(draw_mark(*params))
        path = os.path.join(args.out, name)
        if args.check:
            try:
                with open(path, 'rb') as f:
                    if f.read() != data:
                        stale.append(name)
            except FileNotFoundError:
                stale.append(name)
        else:
            with open(path, 'wb') as f:
                f.write(data)
    if stale:
        print('out of date: ' + ', '.join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
