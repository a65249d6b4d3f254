// TKsDIB's palette: the colours handed out as a palette object, made once until they change,
// the shared halftone palettes, and colours taken from a palette.
#include <gtest/gtest.h>

#include "image/display/dib_halftone.h"
#include "image/display/ksdib.h"
#include "support/dib_fixture.h"

namespace kestrin {
namespace {

using kgui::HPALETTE;
using kgui::TPaletteEntry;

// Entry i is red i, green 2i and blue 255 - i, each cut to a byte, so entry 2 is (2, 4, 253) and
// entry 255 is (255, 254, 0), since 510 wraps to 254.
HPALETTE palette_of_size(size_t n) {
  std::vector<TPaletteEntry> entries(n);
  for (size_t i = 0; i < n; ++i) entries[i] = {uint8_t(i), uint8_t(2 * i), uint8_t(255 - i), 0};
  return kgui::CreatePalette(entries);
}

// The same handle comes back on each call until a colour changes. Writing pixels does not remake
// it.
TEST(KsDIBPalette, ThePaletteHoldsTheColoursInUseAndIsRemadeOnlyWhenTheyChange) {
  TKsDIB d;
  d.SetColor(7, 0x332211);
  const HPALETTE first = d.Palette();
  ASSERT_TRUE(first);
  ASSERT_EQ(first->entries.size(), 256u);
  // 0x332211 lands as red 0x11, green 0x22, blue 0x33: the low byte of a colour is red.
  EXPECT_EQ(first->entries[7], (TPaletteEntry{0x11, 0x22, 0x33, 0}));
  EXPECT_EQ(d.Palette(), first);
  d.ScanLine(0)[0] = 3;  // pixels are not colours
  EXPECT_EQ(d.Palette(), first);

  d.SetColor(7, 0x665544);
  const HPALETTE second = d.Palette();
  EXPECT_NE(second, first);
  EXPECT_EQ(second->entries[7], (TPaletteEntry{0x44, 0x55, 0x66, 0}));
  // The first handle outlives the remake and still reads the colours it was made with.
  EXPECT_EQ(first->entries[7], (TPaletteEntry{0x11, 0x22, 0x33, 0})) << "a handed-out palette keeps its colours";
  d.SetPaletteSize(10);
  EXPECT_EQ(d.Palette()->entries.size(), 10u);

  // A copy shares storage, and with it the cached palette. The first SetColor on d writes to d's
  // own copy, so sharer keeps black at entry 0.
  const TKsDIB sharer = d;  // shared storage shares the palette until one side writes
  EXPECT_EQ(sharer.Palette(), d.Palette());
  d.SetColor(0, 0xFFFFFF);
  EXPECT_NE(sharer.Palette(), d.Palette());
  EXPECT_EQ(sharer.Palette()->entries[0], (TPaletteEntry{0, 0, 0, 0}));

  // At 24 bits there is no palette, so Palette() gives a null handle.
  d.SetBitCount(24);  // full colour: no colours in use
  EXPECT_FALSE(d.Palette());
}

TEST(KsDIBPalette, PaletteModesOneAndTwoGiveTheSharedHalftonePalettes) {
  TKsDIB a, b;
  a.SetPaletteMode(1);
  b.SetPaletteMode(1);
  const HPALETTE color = a.Palette();
  // Mode 1 gives the 215 halftone colours as one handle shared by both bitmaps; mode 2 gives black
  // and white; mode 0 goes back to 256 entries.
  ASSERT_EQ(color->entries.size(), 215u);
  EXPECT_EQ(b.Palette(), color);
  for (size_t i = 0; i < 215; ++i) {
    const RGBQuad& q = halftone_palette()[i];
    ASSERT_EQ(color->entries[i], (TPaletteEntry{q.red, q.green, q.blue, 0})) << i;
  }
  a.SetPaletteMode(2);
  ASSERT_EQ(a.Palette()->entries.size(), 2u);
  EXPECT_EQ(a.Palette()->entries[0], (TPaletteEntry{0, 0, 0, 0}));
  EXPECT_EQ(a.Palette()->entries[1], (TPaletteEntry{255, 255, 255, 0}));
  a.SetPaletteMode(0);
  EXPECT_EQ(a.Palette()->entries.size(), 256u);
}

TEST(KsDIBPalette, SetPaletteTakesTheColoursAndKeepsThePalette) {
  TKsDIB d = test::make_picture(8, 4, 3, [](int x, int y) { return uint32_t(x + y); });
  const TKsDIB before = d;
  int changes = 0;
  d.OnChange = [&](TKsDIB&) { ++changes; };
  // The flag is cleared first, so the check after SetPalette shows that SetPalette set it.
  d.SetPaletteModified(false);
  const HPALETTE three = palette_of_size(3);
  d.SetPalette(three);
  EXPECT_EQ(d.PaletteSize(), 3);
  EXPECT_EQ(d.Color(2), rgb_to_color(2, 4, 253));
  EXPECT_EQ(d.Palette(), three);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(d.PaletteModified());
  // before shares d's storage, so it keeps the 256 colours of the 8-bit picture and the same pixel
  // indices.
  EXPECT_EQ(before.PaletteSize(), 256) << "the storage was shared: written as a copy";
  EXPECT_EQ(test::read_pixels(d)[5].index, test::read_pixels(before)[5].index);

  TKsDIB back;
  // A save and load through bytes keeps the three colours.
  back.LoadFromBytes(d.SaveToBytes());
  EXPECT_EQ(back.PaletteSize(), 3);
  EXPECT_EQ(back.Color(1), rgb_to_color(1, 2, 254));

  d.SetPalette(palette_of_size(300));  // the first 256 are taken
  EXPECT_EQ(d.PaletteSize(), 256);
  EXPECT_EQ(d.Color(255), rgb_to_color(255, 254, 0));
  ASSERT_EQ(d.Palette()->entries.size(), 256u);

  // A 24-bit bitmap takes a palette, and a null one brings its size back to 0.
  TKsDIB full_colour = test::make_picture(24, 2, 2, [](int, int) { return 0x123456u; });
  full_colour.SetPalette(three);
  EXPECT_EQ(full_colour.PaletteSize(), 3);
  full_colour.SetPalette(nullptr);
  EXPECT_EQ(full_colour.PaletteSize(), 0);
  EXPECT_FALSE(full_colour.Palette());
}

// A palette without entries gives no colours to take; an indexed bitmap cannot be left
// without colours.
TEST(KsDIBPalette, APaletteWithoutColoursIsRefusedAndTheBitmapKept) {
  // Both an empty palette and a null handle are tried on each indexed depth.
  const HPALETTE cases[] = {palette_of_size(0), nullptr};
  for (const HPALETTE& p : cases) {
    for (int bits : {1, 4, 8}) {
      TKsDIB d;
      d.SetBitCount(bits);
      d.SetColor(1, 0x0000FF);
      try {
        d.SetPalette(p);
        ADD_FAILURE() << bits;
      } catch (const EKsDIBInvalidPalette& e) {
        EXPECT_STREQ(e.what(), "TKsDIB.SetPalette: Invalid Palette");
      }
      // After the throw the size is still the depth's own 2, 16 or 256, and colour 1 is kept.
      EXPECT_EQ(d.PaletteSize(), bits == 1 ? 2 : bits == 4 ? 16 : 256);
      EXPECT_EQ(d.Color(1), 0x0000FF);
    }
  }
  TKsDIB full_colour;
  full_colour.SetBitCount(24);
  // At 24 bits an empty palette is refused, though a null one was taken above.
  EXPECT_THROW(full_colour.SetPalette(palette_of_size(0)), EKsDIBInvalidPalette);
}

}  // namespace
}  // namespace kestrin
