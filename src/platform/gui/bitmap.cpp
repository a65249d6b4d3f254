// The bitmap's picture, its pixel formats and its colour table.
#include "platform/gui/bitmap.h"

#include <algorithm>

#include "base/runtime_errors.h"
#include "platform/classes/picture.h"

namespace kgui {

namespace {

// Picks the Qt image format that holds each pixel format. pf4bit shares the 8-bit indexed layout,
// so each 4-bit index takes a whole byte. pf32bit and pfDevice fall through to RGB32.
QImage::Format image_format(TPixelFormat f) {
  switch (f) {
    case pf1bit: return QImage::Format_Mono;
    case pf4bit:
    case pf8bit: return QImage::Format_Indexed8;
    case pf15bit: return QImage::Format_RGB555;
    case pf16bit: return QImage::Format_RGB16;
    case pf24bit: return QImage::Format_BGR888;
    case pf32bit:
    case pfDevice: break;
  }
  return QImage::Format_RGB32;
}

// The formats whose pixels are indices into the colour table rather than colours.
bool indexed(TPixelFormat f) { return f == pf1bit || f == pf4bit || f == pf8bit; }

}  // namespace

// Negative widths clamp to 0. An unchanged width keeps the current picture, so its pixels survive;
// any real change discards them through remake().
void TBitmap::SetWidth(int width) {
  width = std::max(width, 0);
  if (width == width_) return;
  width_ = width;
  remake();
}

void TBitmap::SetHeight(int height) {
  height = std::max(height, 0);
  if (height == height_) return;
  height_ = height;
  remake();
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == format_) return;
  format_ = format;
  // Switching to an indexed format cuts the colour table to the 2^bits entries it can address (for
  // example 16 for pf4bit) before the new picture takes it.
  if (indexed(format_) && colours_.size() > (qsizetype(1) << BitsPerPixel())) colours_.resize(qsizetype(1) << BitsPerPixel());
  remake();
}

// The old picture is dropped first, so a zero width or height leaves a null image. Otherwise a
// zero-filled image of the new size and format replaces it.
void TBitmap::remake() {
  image_ = QImage();
  if (width_ == 0 || height_ == 0) return;
  QImage fresh(width_, height_, image_format(format_));
  // QImage yields a null image when it cannot allocate the pixels.
  if (fresh.isNull()) throw kestrin::EOutOfResources("Out of system resources");
  fresh.fill(0);
  if (indexed(format_)) fresh.setColorTable(colours_);
  image_ = std::move(fresh);
}

int TBitmap::BitsPerPixel() const {
  switch (format_) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit:
    case pf16bit: return 16;
    case pf24bit: return 24;
    case pf32bit:
    case pfDevice: break;
  }
  return 32;
}

// Builds a new palette from the table on every call, with each entry's flags byte set to 0.
HPALETTE TBitmap::Palette() const {
  if (!indexed(format_) || colours_.empty()) return nullptr;
  std::vector<TPaletteEntry> entries;
  for (QRgb c : colours_) entries.push_back({uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c)), 0});
  return CreatePalette(entries);
}

void TBitmap::SetPalette(const HPALETTE& palette) {
  if (!indexed(format_)) return;
  TPaletteEntry entries[256];
  // Asks for at most 2^bits entries (2, 16 or 256), which fits the 256-entry buffer. The new table
  // is then applied to the existing picture without clearing its pixels.
  const size_t n = GetPaletteEntries(palette, 0, size_t(1) << BitsPerPixel(), entries);
  colours_.clear();
  for (size_t i = 0; i < n; ++i) colours_.push_back(qRgb(entries[i].peRed, entries[i].peGreen, entries[i].peBlue));
  if (!image_.isNull()) image_.setColorTable(colours_);
}

uint8_t* TBitmap::ScanLine(int y) {
  // Also raises when the image is null, so an empty bitmap has no valid row.
  if (y < 0 || y >= height_ || image_.isNull()) throw EInvalidGraphic("Scan line index out of range");
  return image_.scanLine(y);
}

const uint8_t* TBitmap::ScanLine(int y) const {
  if (y < 0 || y >= height_ || image_.isNull()) throw EInvalidGraphic("Scan line index out of range");
  return image_.constScanLine(y);
}

}  // namespace kgui
