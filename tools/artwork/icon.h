// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>

#include <string>
#include <vector>

namespace artwork {

// The program's icon, drawn at 32 x 32 times `scale` in the sixteen colours
// of the standard Windows palette only; see-through pixels have alpha 0.
QImage drawIcon(int scale);

// The sizes in pixels of the icons for the desktop's icon theme.
const std::vector<int>& themeIconSizes();

// The same drawing at `size` x `size`, smoothed, for the icon theme.
QImage drawThemeIcon(int size);

// The same drawing as a scalable SVG document on its 32 x 32 grid.
std::string iconSvg();

// Writes a one-image .ico: 32 x 32, 4 bits per pixel on the standard
// palette, with the AND mask taken from the image's alpha.
bool writeIco(const std::string& path, const QImage& icon32, std::string* error);

// The sizes in pixels of the images in the Windows program's icon.
const std::vector<int>& windowsIconSizes();

// Writes the Windows program's .ico: the theme's smoothed drawing at each
// of windowsIconSizes() in 32-bit colour with its alpha, each with an AND
// mask set where the alpha is 0; the 256-pixel image as PNG, as Windows
// takes it at that size.
bool writeWindowsIco(const std::string& path, std::string* error);

}  // namespace artwork
