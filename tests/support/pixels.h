// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QRect>

#include <functional>
#include <utility>

// The first and last column in box whose pixels satisfy ink, or {-1, -1}.
std::pair<int, int> InkColumns(const QImage& image, QRect box,
                               const std::function<bool(QRgb)>& ink);
// The first and last row likewise.
std::pair<int, int> InkRows(const QImage& image, QRect box, const std::function<bool(QRgb)>& ink);

bool IsDark(QRgb c);
bool IsWhitish(QRgb c);
