// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Reading a GIF file of one still frame into an image, and nothing else:
// no threads, no painting. Every function may run on any thread.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <stdexcept>

// A picture that cannot be read: damaged or truncated data, or a file that
// is not there. The message says which and why.
class EInvalidGraphic : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace gif {

// The largest side accepted, far above any picture of the window; a file
// claiming more is damaged or hostile.
inline constexpr int kMaxSide = 4096;

// A picture as read from its file. Where the colour table leaves room the
// image keeps the file's indices (Format_Indexed8, a quarter of the memory
// of 32-bit pixels); otherwise it is premultiplied ARGB. Either way a
// see-through pixel is 0 and every other one opaque. The transparent colour
// is the colour of the table entry that the graphic control extension
// names; every pixel of that colour is see-through, whichever index it was
// stored under.
struct Decoded {
  QImage masked;
  QRect frame;  // outside it the picture is see-through
  std::optional<QColor> transparent;
};

// What the file says before its pixels.
struct Outline {
  QSize size;
  bool transparent = false;
};

// Throw EInvalidGraphic saying what is wrong.
Decoded Decode(const QByteArray& data);
// Reads no further than the frame, so costs next to nothing.
Outline Peek(const QByteArray& data);

// The double-size picture must be the other one at twice the size, with a
// transparent colour exactly when that one has one; throws otherwise.
void CheckDoubleSize(Outline single, Outline twice);

// The whole file; a missing or empty one throws EInvalidGraphic.
QByteArray ReadFile(const QString& path);

}  // namespace gif
