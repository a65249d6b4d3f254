// Copying pictures between TKsDIB and TBitmap, row by row in each one's layout.
#include "app/ksdib_bitmap.h"

#include <cstring>
#include <utility>

#include "base/runtime_errors.h"
#include "image/display/dib_depth.h"
#include "image/display/ksdib.h"

namespace kestrin::app {

namespace {

// The bitmap's rows as blue, green, red bytes.
QImage true_colour_rows(const kgui::TBitmap& bitmap) {
  QImage rows = bitmap.image().convertToFormat(QImage::Format_BGR888);
  if (rows.isNull()) throw EOutOfResources("Out of system resources");
  return rows;
}

// Copies a row of `width` pixels of `depth` bits between an uncompressed DIB row and a bitmap
// row: the same bytes, except that 4-bit pixels are two a byte in the DIB and one a byte in
// the bitmap.
void copy_row(const uint8_t* from, uint8_t* to, int32_t width, int depth, bool to_dib) {
  if (depth == 4) {
    for (int32_t x = 0; x < width; ++x) {
      if (to_dib) set_indexed_pixel(to, x, 4, from[x]);
      else to[x] = indexed_pixel(from, x, 4);
    }
    return;
  }
  std::memcpy(to, from, (size_t(width) * size_t(depth) + 7) / 8);
}

}  // namespace

kgui::TPixelFormat bitmap_pixel_format(KsPixelFormat format) {
  switch (format) {
    case KsPixelFormat::Bit1: return kgui::pf1bit;
    case KsPixelFormat::Bit4:
    case KsPixelFormat::Bit4RLE: return kgui::pf4bit;
    case KsPixelFormat::Bit8:
    case KsPixelFormat::Bit8RLE: return kgui::pf8bit;
    case KsPixelFormat::Bit24: return kgui::pf24bit;
  }
  throw EKsDIBAssertion("TKsDIB.AssignTo: Illegal PixelFormat");
}

void assign_bitmap(TKsDIB& dib, const kgui::TBitmap& bitmap) {
  const int bits = bitmap.BitsPerPixel();
  const int depth = bits == 16 || bits == 32 ? 24 : bits;
  dib.AssignNew(bitmap.Width(), bitmap.Height(), depth, [&](DibInfo& block) {
    block.header.biClrUsed = uint32_t(color_count_of(depth));
    kgui::TPaletteEntry colours[256];
    const size_t n = kgui::GetPaletteEntries(bitmap.Palette(), 0, block.header.biClrUsed, colours);
    for (size_t i = 0; i < n; ++i) block.colors[i] = RGBQuad{colours[i].peBlue, colours[i].peGreen, colours[i].peRed, 0};
    const QImage rgb = depth == 24 ? true_colour_rows(bitmap) : QImage();
    const int32_t rows = block.rows();
    for (int32_t y = 0; y < rows; ++y) {
      const uint8_t* from = depth == 24 ? rgb.constScanLine(y) : bitmap.ScanLine(y);
      copy_row(from, block.row(rows - 1 - y), block.width(), depth, true);
    }
  });
}

void assign_to_bitmap(const TKsDIB& dib, kgui::TBitmap& bitmap) {
  const kgui::TPixelFormat format = bitmap_pixel_format(dib.PixelFormat());
  TKsDIB plain = dib;  // shares the storage; decoding replaces only the copy's
  plain.SetPaletteMode(0);
  if (plain.PixelFormat() == KsPixelFormat::Bit4RLE) plain.SetPixelFormat(KsPixelFormat::Bit4);
  if (plain.PixelFormat() == KsPixelFormat::Bit8RLE) plain.SetPixelFormat(KsPixelFormat::Bit8);
  bitmap.SetHeight(plain.Height());
  bitmap.SetWidth(plain.Width());
  bitmap.SetPixelFormat(format);
  bitmap.SetPalette(plain.Palette());
  const int depth = plain.BitCount();
  for (int32_t y = 0; y < plain.Height(); ++y)
    copy_row(std::as_const(plain).ScanLine(y), bitmap.ScanLine(y), plain.Width(), depth, false);
}

}  // namespace kestrin::app
