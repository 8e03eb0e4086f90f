#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Reads the example row of a screenshot of the window, glyph by glyph, so
# that a test can type the right answer by pointer clicks. It knows no font:
# the digits and the comma it compares with are what the same program drew
# in the answer field of calibration screenshots, in which "12345", "67890"
# and "6," were typed.
#   read_row.py calibrate <12345.png> <67890.png> <6,.png> <x> <y> <templates.json>
#   read_row.py read <start.png> <x> <y> <templates.json>   prints "37,45 + 12,5"
# x, y: where the window's client area lies on the screen.
import json
import subprocess
import sys

# The example row inside the white frame around it (whose upright edges are
# at x 50 and 436), client coordinates.
ROW = (53, 116, 381, 33)
INK = 150  # white letters on the green screen: every channel high


def row_pixels(png, x, y):
    left, top, width, height = ROW
    geometry = f"{width}x{height}+{x + left}+{y + top}"
    ppm = subprocess.run(["convert", png, "-crop", geometry, "+repage", "-depth", "8", "ppm:-"],
                         check=True, capture_output=True).stdout
    # P6\n<w> <h>\n255\n then RGB bytes.
    parts = ppm.split(b"\n", 3)
    w, h = map(int, parts[1].split())
    data = parts[3]
    return [[min(data[3 * (r * w + c):3 * (r * w + c) + 3]) for c in range(w)] for r in range(h)]


def segments(pixels):
    """The glyphs: runs of columns with ink, each as its columns' intensities."""
    height, width = len(pixels), len(pixels[0])
    inked = [any(pixels[r][c] >= INK for r in range(height)) for c in range(width)]
    found, c = [], 0
    while c < width:
        if not inked[c]:
            c += 1
            continue
        start = c
        while c < width and inked[c]:
            c += 1
        found.append([[pixels[r][k] for k in range(start, c)] for r in range(height)])
    return found


def distance(a, b):
    """How unlike two glyphs are, 0 the same; the best of small shifts."""
    best = float("inf")
    height = len(a)
    for dx in (-1, 0, 1):
        for dy in (-1, 0, 1):
            width = max(len(a[0]), len(b[0]) + dx)
            total = 0
            for r in range(height):
                rb = r - dy
                for c in range(width):
                    va = a[r][c] if c < len(a[0]) else 0
                    cb = c - dx
                    vb = b[rb][cb] if 0 <= rb < height and 0 <= cb < len(b[0]) else 0
                    total += abs(va - vb)
            best = min(best, total)
    ink = sum(v for row in a for v in row) + sum(v for row in b for v in row)
    return best / max(ink, 1)


def calibrate(first_png, second_png, comma_png, x, y, out):
    templates = {}
    for png, typed in ((first_png, "12345"), (second_png, "67890"), (comma_png, "6,")):
        glyphs = segments(row_pixels(png, x, y))
        if len(glyphs) < len(typed) + 2:
            sys.exit(f"read_row: {len(glyphs)} glyphs in the row of {png}, expected the example and {typed}")
        templates.update(zip(typed, glyphs[-len(typed):]))
    with open(out, "w") as f:
        json.dump(templates, f)


def read(png, x, y, templates_file):
    with open(templates_file) as f:
        templates = json.load(f)
    glyphs = segments(row_pixels(png, x, y))
    if len(glyphs) < 4:
        sys.exit(f"read_row: only {len(glyphs)} glyphs in the example row")
    # The last glyph is "=", one of the others the sign, which matches no
    # digit; the rest are the two numbers.
    scored = []
    for g in glyphs[:-1]:
        name, score = min(((n, distance(g, t)) for n, t in templates.items()), key=lambda p: p[1])
        scored.append((name, score))
    sign = max(range(len(scored)), key=lambda i: scored[i][1])
    first = "".join(n for n, _ in scored[:sign])
    second = "".join(n for n, _ in scored[sign + 1:])
    worst = max(s for i, (_, s) in enumerate(scored) if i != sign)
    if worst > 0.35 or scored[sign][1] < 0.35:
        sys.exit(f"read_row: cannot tell the glyphs apart: {scored}")
    print(f"{first} {second}")


if __name__ == "__main__":
    if sys.argv[1:2] == ["calibrate"] and len(sys.argv) == 8:
        calibrate(sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5]), int(sys.argv[6]), sys.argv[7])
    elif sys.argv[1:2] == ["read"] and len(sys.argv) == 6:
        read(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5])
    else:
        sys.exit("usage: read_row.py calibrate|read ... (see the top of the file)")
