// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/pixels.h"

// Measures how far ink reaches in an image: both scans walk the box line by line and keep the
// first and last line with at least one matching pixel.
std::pair<int, int> InkColumns(const QImage& image, QRect box,
                               const std::function<bool(QRgb)>& ink) {
  int first = -1, last = -1;
  // Keeps pixel() inside the image; a box wholly outside becomes empty, the loops do not run and
  // {-1, -1} comes back.
  box &= image.rect();
  for (int x = box.left(); x <= box.right(); ++x)
    for (int y = box.top(); y <= box.bottom(); ++y)
      if (ink(image.pixel(x, y))) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

std::pair<int, int> InkRows(const QImage& image, QRect box, const std::function<bool(QRgb)>& ink) {
  int first = -1, last = -1;
  box &= image.rect();
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (ink(image.pixel(x, y))) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return {first, last};
}

bool IsDark(QRgb c) { return qGray(c) < 100; }

bool IsWhitish(QRgb c) { return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245; }
