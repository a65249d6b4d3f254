// Assignment between TKsDIB and TBitmap both ways: every DIB format to a bitmap and back,
// Qt's reading of the bitmap as the independent check of its pixels, the bitmap formats a
// DIB takes as 24 bits, and the refusals.
#include <gtest/gtest.h>

#include <QPainter>

#include "app/ksdib_bitmap.h"
#include "base/byte_reader.h"
#include "image/display/ksdib.h"
#include "offscreen_app.h"
#include "support/dib_fixture.h"

namespace kestrin::app {
namespace {

// Every pixel of the bitmap as Qt reads it (indexed ones through the colour table), top
// row first, in the reference reader's form (index 0).
std::vector<test::RefPixel> qt_pixels(const kgui::TBitmap& bitmap) {
  std::vector<test::RefPixel> out;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) {
      // QImage::pixel resolves indexed formats through the bitmap's colour table, so a 4-bit 7 by
      // 4 bitmap yields 28 plain RGB entries that compare directly with the DIB's reading.
      const QRgb c = bitmap.image().pixel(x, y);
      out.push_back({0, uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c))});
    }
  return out;
}

// Takes the vector by value and zeroes every index, so the reference reader's pixels compare with
// qt_pixels, which never carries one, while the caller's copy keeps its indices.
std::vector<test::RefPixel> colours_only(std::vector<test::RefPixel> pixels) {
  for (auto& p : pixels) p.index = 0;
  return pixels;
}

TEST(KsDIBBitmap, EveryFormatGoesToABitmapAndComesBackWithItsPixels) {
  test::offscreen_app();
  // Both run-length DIBs are drawn uncompressed from the same picture and only then switched to a
  // compressed format, so their expected pixels come from the same drawing.
  const auto runs = [](int x, int y) { return test::runs_picture(x, y, 16); };
  TKsDIB rle8 = test::make_picture(8, 24, 5, runs);
  rle8.SetPixelFormat(KsPixelFormat::Bit8RLE);
  TKsDIB rle4 = test::make_picture(4, 24, 5, runs);
  rle4.SetPixelFormat(KsPixelFormat::Bit4RLE);
  TKsDIB halftone_mode = test::make_picture(8, 6, 4, [](int x, int y) { return uint32_t(x * 40 + y); });
  halftone_mode.SetPaletteMode(1);  // the bitmap gets the DIB's own colours all the same
  const struct {
    const char* name;
    TKsDIB dib;
    kgui::TPixelFormat format;
  } cases[] = {
      {"1 bit", test::make_picture(1, 19, 3, [](int x, int y) { return uint32_t(x + y) % 3 == 0; }), kgui::pf1bit},
      {"4 bits", test::make_picture(4, 7, 4, [](int x, int y) { return uint32_t(x * 3 + y); }), kgui::pf4bit},
      {"8 bits top-down", test::make_picture(8, 9, -4, [](int x, int y) { return uint32_t(x * 25 + y); }), kgui::pf8bit},
      {"24 bits", test::make_picture(24, 5, 6, [](int x, int y) { return test::hash_color(x, y, 3); }), kgui::pf24bit},
      {"4-bit run lengths", rle4, kgui::pf4bit},
      {"8-bit run lengths", rle8, kgui::pf8bit},
      {"palette mode 1", halftone_mode, kgui::pf8bit},
  };
  for (const auto& c : cases) {
    kgui::TBitmap bitmap;
    assign_to_bitmap(c.dib, bitmap);
    EXPECT_EQ(bitmap.PixelFormat(), c.format) << c.name;
    EXPECT_EQ(bitmap.Width(), c.dib.Width()) << c.name;
    EXPECT_EQ(bitmap.Height(), c.dib.Height()) << c.name;
    const std::vector<test::RefPixel> pixels = test::read_pixels(c.dib);
    EXPECT_EQ(qt_pixels(bitmap), colours_only(pixels)) << c.name;
    // Only indexed formats carry a palette: its length must equal the DIB's, and entry 1 is
    // checked by its green channel against the DIB's colour.
    if (c.format != kgui::pf24bit) {
      ASSERT_TRUE(bitmap.Palette()) << c.name;
      ASSERT_EQ(bitmap.Palette()->entries.size(), size_t(c.dib.PaletteSize())) << c.name;
      EXPECT_EQ(bitmap.Palette()->entries[1].peGreen, color_green(c.dib.Color(1))) << c.name;
    }

    TKsDIB back;
    int changes = 0;
    back.OnChange = [&](TKsDIB&) { ++changes; };
    // Assigning back must fire OnChange exactly once and mark the palette modified; the bit depth
    // survives but compression does not, so the run-length cases come back as BI_RGB.
    assign_bitmap(back, bitmap);
    EXPECT_EQ(changes, 1) << c.name;
    EXPECT_TRUE(back.PaletteModified()) << c.name;
    EXPECT_EQ(back.BitCount(), c.dib.BitCount()) << c.name;
    EXPECT_EQ(back.internal().header.biCompression, BI_RGB) << c.name;
    EXPECT_EQ(back.internal().header.biHeight, c.dib.Height()) << c.name << ": stored bottom-up";
    EXPECT_EQ(back.internal().header.biXPelsPerMeter, 3780) << c.name;
    EXPECT_EQ(test::read_pixels(back), c.format == kgui::pf24bit ? pixels : test::read_pixels(c.dib)) << c.name;
  }
}

// Bitmaps of 15, 16 and 32 bits per pixel (the screen's format too) become 24-bit DIBs of
// the colours Qt reads from them.
TEST(KsDIBBitmap, DeepAndShallowTrueColourBitmapsBecomeTwentyFourBits) {
  test::offscreen_app();
  // pfDevice is the screen's format; like the 15-, 16- and 32-bit ones it must come out as a
  // 24-bit DIB with no palette.
  for (kgui::TPixelFormat format : {kgui::pf15bit, kgui::pf16bit, kgui::pf32bit, kgui::pfDevice}) {
    kgui::TBitmap bitmap;
    bitmap.SetWidth(11);
    bitmap.SetHeight(7);
    bitmap.SetPixelFormat(format);
    {
      // The painter writes straight into the bitmap's image and is closed by the inner scope
      // before the assignment reads the pixels.
      QPainter painter(const_cast<QImage*>(&bitmap.image()));
      painter.fillRect(0, 0, 11, 7, QColor(200, 100, 50));
      // An inner rectangle of a second colour on the background makes a swapped row or column
      // order show up in the comparison.
      painter.fillRect(2, 1, 5, 3, QColor(10, 255, 129));
    }
    TKsDIB dib;
    assign_bitmap(dib, bitmap);
    EXPECT_EQ(dib.BitCount(), 24) << format;
    EXPECT_EQ(dib.PaletteSize(), 0) << format;
    EXPECT_EQ(colours_only(test::read_pixels(dib)), qt_pixels(bitmap)) << format;
  }
}

TEST(KsDIBBitmap, ADibTakesTheFullColourCountWithTheBitmapsColoursFirst) {
  test::offscreen_app();
  kgui::TBitmap bitmap;
  bitmap.SetWidth(3);
  bitmap.SetHeight(2);
  bitmap.SetPixelFormat(kgui::pf8bit);
  const std::vector<kgui::TPaletteEntry> three = {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}};
  bitmap.SetPalette(kgui::CreatePalette(three));
  bitmap.ScanLine(1)[2] = 2;
  // The flag is read when a DIB is constructed, so only dib is built unmapped; restoring it at
  // once lets the later DIB mapped take the default.
  TKsDIB::DefaultUseFMO = false;
  TKsDIB dib;
  TKsDIB::DefaultUseFMO = true;
  assign_bitmap(dib, bitmap);
  // The three bitmap colours come first and the rest of the 256 entries are zero: entry 2, blue
  // 255, reads as 0xFF0000 and entry 3 is 0.
  EXPECT_EQ(dib.PaletteSize(), 256);
  EXPECT_EQ(dib.Color(2), 0xFF0000);
  EXPECT_EQ(dib.Color(3), 0);
  EXPECT_EQ(dib.ScanLine(1)[2], 2);
  EXPECT_FALSE(dib.internal().bits.mapped()) << "the DIB's UseFMO decides where its rows live";
  TKsDIB mapped;
  assign_bitmap(mapped, bitmap);
  EXPECT_TRUE(mapped.internal().bits.mapped());
}

TEST(KsDIBBitmap, AnEmptyBitmapOrAnIllegalFormatIsRefusedAndNothingChanges) {
  test::offscreen_app();
  TKsDIB dib = test::make_picture(8, 4, 3, [](int x, int) { return uint32_t(x); });
  // The saved bytes are the proof that the refused assignment below leaves the DIB untouched.
  const std::vector<uint8_t> before = dib.SaveToBytes();
  kgui::TBitmap empty;
  empty.SetWidth(5);  // no height
  try {
    assign_bitmap(dib, empty);
    ADD_FAILURE();
  } catch (const EKsDIBInvalidDIBPara& e) {
    EXPECT_STREQ(e.what(), "TKsInternalDIB.CreateDIB: Invalid Parameters");
  }
  EXPECT_EQ(dib.SaveToBytes(), before);

  try {
    // A format value outside those the converter handles must raise the assertion rather than pick
    // a bitmap format.
    bitmap_pixel_format(static_cast<KsPixelFormat>(6));
    ADD_FAILURE();
  } catch (const EKsDIBAssertion& e) {
    EXPECT_STREQ(e.what(), "TKsDIB.AssignTo: Illegal PixelFormat");
  }
  // 8 bits with 4-bit run lengths is no pixel format: the bitmap is left as it was.
  std::vector<uint8_t> bmp = before;
  // Patches the saved file's compression field to BI_RLE4 while its bit count stays at 8, a
  // pairing the loader accepts but no pixel format matches.
  put_u32le(&bmp[30], BI_RLE4);
  TKsDIB odd;
  odd.LoadFromBytes(bmp);
  kgui::TBitmap bitmap;
  bitmap.SetWidth(2);
  bitmap.SetHeight(2);
  try {
    assign_to_bitmap(odd, bitmap);
    ADD_FAILURE();
  } catch (const EKsDIBInvalidDIB& e) {
    EXPECT_STREQ(e.what(), "TKsInternalDIB.GetPixelFormat: Invalid DIB(8Bit)");
  }
  // The refusal comes before the bitmap is touched, so it keeps its width of 2 and its default
  // device format.
  EXPECT_EQ(bitmap.Width(), 2);
  EXPECT_EQ(bitmap.PixelFormat(), kgui::pfDevice);
}

}  // namespace
}  // namespace kestrin::app
