// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>

#include <string>

namespace artwork {

// All sixteen pictures read back from `assetDir`, laid out on white and on
// the window's light green, at natural and at double size.
bool makeContactSheet(const std::string& assetDir, QImage* sheet, std::string* error);

// The window without its texts: the board and the keys at their places on
// the window's light green, at `scale`.
bool makeWindowPreview(const std::string& assetDir, int scale, QImage* preview, std::string* error);

}  // namespace artwork
