// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gif_io.h"

#include <gif_lib.h>

#include <cstdio>
#include <memory>

namespace artwork {

// Moves indexed pictures between memory and GIF files through giflib, and turns them into QImages.
// writeGif checks the picture before it opens the file, then sends giflib the screen, the control
// extension, the frame and its rows in the order the format needs. readGif works the other way,
// filling the facts step by step, so after a failure they still hold what was learned until then.
// Both return false with a reason in *error, and leave *error untouched on success.
QImage IndexedPicture::toImage() const {
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int index = at(x, y);
      // A transparentIndex of -1 matches no pixel, since at() yields 0 to 255, so such a picture
      // comes out wholly opaque.
      row[x] = index == transparentIndex ? qRgba(0, 0, 0, 0) : (palette[index] | 0xff000000u);
    }
  }
  return image;
}

namespace {

struct ColorMapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// giflib calls this for its output and takes a count below length as a failed write. UserData is
// the FILE handed to EGifOpen.
int writeToFile(GifFileType* gif, const GifByteType* bytes, int length) {
  return static_cast<int>(
      std::fwrite(bytes, 1, static_cast<std::size_t>(length), static_cast<FILE*>(gif->UserData)));
}

// n & (n - 1) clears the lowest set bit, so 16 & 15 gives 0 and passes, while 12 & 11 gives 8 and
// fails.
bool isPowerOfTwoTable(std::size_t n) { return n >= 2 && n <= 256 && (n & (n - 1)) == 0; }

}  // namespace

bool writeGif(const std::string& path, const IndexedPicture& picture, std::string* error) {
  // Checked before fopen, so a refused picture leaves an existing file as it was. A
  // transparentIndex of -1 is refused too.
  if (!isPowerOfTwoTable(picture.palette.size()) || picture.transparentIndex < 0 ||
      picture.transparentIndex >= static_cast<int>(picture.palette.size()) ||
      picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) {
    *error = "not a writable picture";
    return false;
  }
  std::vector<GifColorType> colours;
  for (QRgb c : picture.palette)
    colours.push_back(GifColorType{static_cast<GifByteType>(qRed(c)),
                                   static_cast<GifByteType>(qGreen(c)),
                                   static_cast<GifByteType>(qBlue(c))});
  std::unique_ptr<ColorMapObject, ColorMapDeleter> map(
      GifMakeMapObject(static_cast<int>(colours.size()), colours.data()));

  // Written through our own FILE so the file gets the usual permissions
  // (giflib's own opener makes it private to the owner).
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    *error = "cannot open for writing";
    return false;
  }
  int code = 0;
  GifFileType* gif = EGifOpen(file, &writeToFile, &code);
  if (!gif) {
    // With a write callback giflib does not own the FILE, so it is closed here and again at the
    // end.
    std::fclose(file);
    *error = std::string("cannot start the GIF: ") + GifErrorString(code);
    return false;
  }
  // Must come before the screen descriptor, because that call writes the signature.
  EGifSetGifVersion(gif, true);
  bool ok = EGifPutScreenDesc(gif, picture.width, picture.height, 8, picture.transparentIndex,
                              map.get()) == GIF_OK;

  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSAL_UNSPECIFIED;
  control.UserInputFlag = false;
  control.DelayTime = 0;
  control.TransparentColor = picture.transparentIndex;
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&control, extension);
  // The extension applies to the image that follows it, so it goes ahead of the image descriptor.
  ok = ok &&
       EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK;
  ok = ok && EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, false, nullptr) == GIF_OK;
  // EGifPutLine takes a non-const row, so each row is copied out of the const picture.
  std::vector<GifPixelType> line(picture.width);
  for (int y = 0; ok && y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) line[x] = picture.at(x, y);
    ok = EGifPutLine(gif, line.data(), picture.width) == GIF_OK;
  }
  // Read before EGifCloseFile, which frees gif.
  if (!ok) *error = std::string("write failed: ") + GifErrorString(gif->Error);
  // Closing happens even after a failure, to free gif; testing ok keeps the first error message.
  if (EGifCloseFile(gif, &code) != GIF_OK && ok) {
    *error = std::string("close failed: ") + GifErrorString(code);
    ok = false;
  }
  // fclose flushes buffered bytes, so a full disk may show up only here.
  if (std::fclose(file) != 0 && ok) {
    *error = "write failed";
    ok = false;
  }
  return ok;
}

bool readGif(const std::string& path, GifFileFacts* facts, std::string* error) {
  *facts = GifFileFacts{};
  {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
      *error = "cannot open";
      return false;
    }
    char signature[6] = {};
    // A file shorter than six bytes gives a shorter signature, such as three characters for three
    // bytes.
    facts->signature.assign(signature, std::fread(signature, 1, sizeof signature, file.get()));
  }

  int code = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
  if (!gif) {
    *error = std::string("not a GIF: ") + GifErrorString(code);
    return false;
  }
  // Closes the GIF on every return below, which also frees the raster and colour map that frame
  // and desc refer to.
  std::unique_ptr<GifFileType, void (*)(GifFileType*)> guard(gif, [](GifFileType* g) {
    int ignored = 0;
    DGifCloseFile(g, &ignored);
  });
  if (DGifSlurp(gif) != GIF_OK) {
    *error = std::string("cannot decode: ") + GifErrorString(gif->Error);
    return false;
  }
  facts->screenWidth = gif->SWidth;
  facts->screenHeight = gif->SHeight;
  facts->globalTableSize = gif->SColorMap ? gif->SColorMap->ColorCount : 0;
  facts->frameCount = gif->ImageCount;
  if (gif->ImageCount < 1) {
    *error = "no frame";
    return false;
  }
  const SavedImage& frame = gif->SavedImages[0];
  const GifImageDesc& desc = frame.ImageDesc;
  facts->frameCoversScreen =
      desc.Left == 0 && desc.Top == 0 && desc.Width == gif->SWidth && desc.Height == gif->SHeight;
  facts->frameHasLocalTable = desc.ColorMap != nullptr;
  facts->frameInterlaced = desc.Interlace;

  GraphicsControlBlock control{};
  // Fails when the frame has no control extension, leaving transparentIndex at -1.
  if (DGifSavedExtensionToGCB(gif, 0, &control) == GIF_OK) {
    for (int i = 0; i < frame.ExtensionBlockCount; ++i)
      if (frame.ExtensionBlocks[i].Function == GRAPHICS_EXT_FUNC_CODE)
        facts->hasControlExtension = true;
    facts->transparentIndex = control.TransparentColor;
  }

  if (!facts->frameCoversScreen || !gif->SColorMap || !frame.RasterBits) {
    *error = "first frame does not cover the screen on the global table";
    return false;
  }
  IndexedPicture& picture = facts->picture;
  picture.width = desc.Width;
  picture.height = desc.Height;
  for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
    const GifColorType& c = gif->SColorMap->Colors[i];
    picture.palette.push_back(qRgb(c.Red, c.Green, c.Blue));
  }
  // Copied because the raster goes away with the guard.
  picture.pixels.assign(frame.RasterBits,
                        frame.RasterBits + static_cast<std::size_t>(desc.Width) * desc.Height);
  // at() values index the palette unchecked in colourAt() and toImage(), so a 16-colour table
  // admits only 0 to 15.
  for (auto& index : picture.pixels)
    if (index >= picture.palette.size()) {
      *error = "pixel index beyond the colour table";
      return false;
    }
  picture.transparentIndex = facts->transparentIndex;
  return true;
}

}  // namespace artwork
