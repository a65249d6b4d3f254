// TBitmap: sizes and pixel formats, the colour table of indexed formats as palette, and the
// scan-line refusal.
#include <gtest/gtest.h>

#include "platform/classes/picture.h"
#include "platform/gui/bitmap.h"

namespace kgui {
namespace {

// Entry i is the grey level i. The tests use 20 and 3 entries, to check that a palette is cut to
// its format's colour count.
HPALETTE grey_ramp(size_t n) {
  std::vector<TPaletteEntry> entries;
  for (size_t i = 0; i < n; ++i) entries.push_back({uint8_t(i), uint8_t(i), uint8_t(i), 0});
  return CreatePalette(entries);
}

TEST(Bitmap, EachFormatHasItsDepthAndANewPictureOfZeros) {
  const struct {
    TPixelFormat format;
    int bits;
    QImage::Format image;
  } cases[] = {
      {pf1bit, 1, QImage::Format_Mono},     {pf4bit, 4, QImage::Format_Indexed8}, {pf8bit, 8, QImage::Format_Indexed8},
      {pf15bit, 16, QImage::Format_RGB555}, {pf16bit, 16, QImage::Format_RGB16},  {pf24bit, 24, QImage::Format_BGR888},
      {pf32bit, 32, QImage::Format_RGB32},  {pfDevice, 32, QImage::Format_RGB32},
  };
  // Each case first switches to a different format and writes 0xAB into row 2. After the switch
  // under test, that byte must read 0, so a format change gives a new zeroed picture rather than a
  // converted one. pf15bit reports 16 bits, and pfDevice behaves like pf32bit.
  for (const auto& c : cases) {
    TBitmap b;
    b.SetWidth(13);
    b.SetHeight(3);
    b.SetPixelFormat(c.format == pf8bit ? pf24bit : pf8bit);
    b.ScanLine(2)[0] = 0xAB;
    b.SetPixelFormat(c.format);
    EXPECT_EQ(b.BitsPerPixel(), c.bits) << c.format;
    EXPECT_EQ(b.image().format(), c.image) << c.format;
    EXPECT_EQ(b.image().size(), QSize(13, 3)) << c.format;
    EXPECT_EQ(b.ScanLine(2)[0], 0) << c.format;
  }
}

TEST(Bitmap, IndexedFormatsKeepAColourTableOfTheirSize) {
  TBitmap b;
  EXPECT_FALSE(b.Palette());
  b.SetPixelFormat(pf4bit);
  // A 20-entry palette on pf4bit keeps 16 entries, and switching to pf1bit leaves 2.
  b.SetPalette(grey_ramp(20));
  ASSERT_TRUE(b.Palette());
  EXPECT_EQ(b.Palette()->entries.size(), 16u);
  b.SetWidth(4);
  b.SetHeight(2);
  EXPECT_EQ(b.image().colorCount(), 16) << "the palette stays over a new size";
  EXPECT_EQ(b.image().color(15), qRgb(15, 15, 15));
  b.SetPixelFormat(pf1bit);
  EXPECT_EQ(b.Palette()->entries.size(), 2u);
  // A format that is not indexed drops the palette.
  b.SetPixelFormat(pf24bit);
  EXPECT_FALSE(b.Palette());
  b.SetPalette(grey_ramp(3));  // kept by indexed formats only
  b.SetPixelFormat(pf8bit);
  EXPECT_EQ(b.Palette()->entries.size(), 2u);
  b.SetPalette(nullptr);
  EXPECT_FALSE(b.Palette());
}

TEST(Bitmap, RowsOutsideThePictureAreRefused) {
  TBitmap b;
  // A negative width becomes 0.
  b.SetWidth(-4);
  EXPECT_EQ(b.Width(), 0);
  b.SetWidth(4);
  b.SetHeight(2);
  // With height 2, the valid rows are 0 and 1, so both -1 and 2 must throw with this message.
  for (int y : {-1, 2}) {
    try {
      b.ScanLine(y);
      ADD_FAILURE() << y;
    } catch (const EInvalidGraphic& e) {
      EXPECT_STREQ(e.what(), "Scan line index out of range");
    }
  }
  // With height 0 the image is null and even row 0 is refused.
  b.SetHeight(0);
  EXPECT_THROW(b.ScanLine(0), EInvalidGraphic);
  EXPECT_TRUE(b.image().isNull());
}

}  // namespace
}  // namespace kgui
