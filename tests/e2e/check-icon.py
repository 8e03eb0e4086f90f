#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Reads a window's _NET_WM_ICON back from the X server and checks that it
# holds the icon at each size given, once, each image the committed theme
# drawing app_icon_<size>.png of the asset folder.
#   usage: check-icon <window id> <asset folder> <size>...
# The property is a list of images, each its width, its height and then
# one ARGB word per pixel. Qt keeps pictures premultiplied, so a pixel that
# is nearly transparent comes back with its colour rounded: colours are
# compared premultiplied, within one step, and alpha exactly.
import subprocess
import sys


def fail(message):
    print("check-icon: FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def premultiplied(a, r, g, b):
    return (a, (r * a + 127) // 255, (g * a + 127) // 255, (b * a + 127) // 255)


def main():
    if len(sys.argv) < 4:
        print("usage: check-icon <window id> <asset folder> <size>...", file=sys.stderr)
        sys.exit(2)
    window, assets, sizes = sys.argv[1], sys.argv[2], [int(s) for s in sys.argv[3:]]
    out = subprocess.run(["xprop", "-id", window, "-notype", "-f", "_NET_WM_ICON", "32c",
                          "_NET_WM_ICON"], capture_output=True, text=True, check=False).stdout
    if "=" not in out:
        fail("the window has no _NET_WM_ICON: " + out.strip()[:80])
    words = [int(w) for w in out.split("=", 1)[1].replace(",", " ").split()]
    images = {}
    order = []
    i = 0
    while i + 2 <= len(words):
        w, h = words[i], words[i + 1]
        pixels = words[i + 2:i + 2 + w * h]
        if len(pixels) != w * h:
            fail("the property ends inside the %dx%d image" % (w, h))
        if (w, h) in images:
            fail("the property holds the %dx%d image twice" % (w, h))
        images[(w, h)] = pixels
        order.append("%dx%d" % (w, h))
        i += 2 + w * h
    print("check-icon: _NET_WM_ICON holds " + " ".join(order))
    for size in sizes:
        if (size, size) not in images:
            fail("no %dx%d image; it holds %s" % (size, size, " ".join(order)))
        png = "%s/app_icon_%d.png" % (assets, size)
        raw = subprocess.run(["convert", png, "-depth", "8", "rgba:-"], capture_output=True,
                             check=True).stdout
        if len(raw) != size * size * 4:
            fail("%s is not %dx%d" % (png, size, size))
        differ = 0
        for n, word in enumerate(images[(size, size)]):
            shown = premultiplied(word >> 24 & 255, word >> 16 & 255, word >> 8 & 255, word & 255)
            r, g, b, a = raw[4 * n:4 * n + 4]
            drawn = premultiplied(a, r, g, b)
            if shown[0] != drawn[0] or any(abs(x - y) > 1 for x, y in zip(shown[1:], drawn[1:])):
                differ += 1
        if differ:
            fail("the %dx%d image differs from %s in %d pixels" % (size, size, png, differ))
    extra = sorted(set(images) - {(s, s) for s in sizes})
    if extra:
        fail("unexpected sizes: %s" % extra)
    print("check-icon: every size is the theme's drawing")


main()
