// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace artwork {

// The file beside the drawn pictures that says how they were made. Its
// first line names the palette quantiser,
//   quantiser libimagequant 2.17.0 (liq_version 21600)
// and each further line a GIF and the digest of the full-colour drawing
// that was quantised into it (palette.h, inputDigest),
//   key_5@2x.gif 9bd3cd0f...
// Two quantisers may map one drawing to different colour tables, so the
// GIFs' bytes can only be compared where the quantiser is the same; the
// digests still say whether the drawing is.
inline constexpr char kDrawnRecord[] = "drawn.txt";

}  // namespace artwork
