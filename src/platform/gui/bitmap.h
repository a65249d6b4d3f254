// TBitmap: the platform's bitmap, a picture in memory of a given size and pixel format, held
// as a Qt image so that Qt can draw and save it. Pictures of 1, 4 and 8 bits per pixel are
// indices into a colour table, which is the bitmap's palette.
#pragma once

#include <QImage>
#include <cstdint>

#include "platform/classes/palette.h"

namespace kgui {

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };

class TBitmap {
public:
  // An empty bitmap: 0 x 0, pfDevice.
  TBitmap() = default;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // A new size or pixel format makes a new picture of zeros (black, or colour 0 of the
  // palette); the palette stays. Sizes below 0 count as 0.
  // A picture that cannot be had raises EOutOfResources "Out of system resources".
  void SetWidth(int width);
  void SetHeight(int height);
  TPixelFormat PixelFormat() const { return format_; }
  void SetPixelFormat(TPixelFormat format);
  // Bits per pixel: 1, 4, 8, 16 (pf15bit and pf16bit), 24, or 32 (pf32bit and pfDevice).
  int BitsPerPixel() const;

  // Of pf1bit, pf4bit and pf8bit bitmaps: the colour table as a palette (null when empty).
  // Other formats have none.
  HPALETTE Palette() const;
  // Indexed bitmaps take the palette's first 2, 16 or 256 colours as their colour table (a
  // null palette empties it); other formats keep no palette.
  void SetPalette(const HPALETTE& palette);

  // Row y counted from the top, in the image's layout: pf1bit 8 pixels a byte from the most
  // significant bit, pf4bit and pf8bit one index a byte, pf15bit and pf16bit 16-bit 5-5-5 and
  // 5-6-5 words, pf24bit blue, green, red bytes, pf32bit and pfDevice 32-bit 0xFFRRGGBB
  // words. A row outside 0..Height-1 raises EInvalidGraphic "Scan line index out of range".
  uint8_t* ScanLine(int y);
  const uint8_t* ScanLine(int y) const;

  // The picture for Qt to draw or save; a null image while the bitmap is empty.
  const QImage& image() const { return image_; }

private:
  void remake();

  int width_ = 0, height_ = 0;
  TPixelFormat format_ = pfDevice;
  QList<QRgb> colours_;  // the colour table of indexed formats
  QImage image_;
};

}  // namespace kgui
