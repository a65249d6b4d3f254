// TKsDIB: storage sharing, scan lines, palette entries and BMP streams, against PIL.
#include <gtest/gtest.h>

#include <fstream>

#include "base/byte_reader.h"
#include "base/runtime_errors.h"
#include "image/display/ksdib.h"
#include "support/dib_fixture.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

// A BMP with a 40-byte header, `colors` palette entries and the given pixel bytes.
std::vector<uint8_t> make_bmp(int32_t w, int32_t h, uint16_t bits, uint32_t colors, const std::vector<uint8_t>& data,
                              uint32_t compression = 0, std::vector<uint32_t> masks = {}) {
  // The 54 is the 14-byte file header plus the 40-byte info header, and masks and palette follow.
  // With 256 colours and no masks, the data starts at 54 + 1024 = 1078.
  const uint32_t off = 54 + uint32_t(masks.size()) * 4 + 4 * colors;
  // The vector starts zero-filled, so every field not written below is zero: reserved words,
  // biSizeImage, the resolution fields and the important-colour count. Tests patch some of these
  // afterwards.
  std::vector<uint8_t> b(off + data.size(), 0);
  // This is the file-type word at offset 0. The "not BM" case below shows the loader rejects a
  // file whose first two bytes differ.
  put_u16le(&b[0], 19778);
  // bfSize is the whole vector. Several tests overwrite it with 0 or with a value past the end to
  // exercise the loader's handling of the size field.
  put_u32le(&b[2], uint32_t(b.size()));
  put_u32le(&b[10], off);
  put_u32le(&b[14], 40);
  put_u32le(&b[18], uint32_t(w));
  // The height is stored as given, so a positive value describes bottom-up rows.
  put_u32le(&b[22], uint32_t(h));
  put_u16le(&b[26], 1);
  put_u16le(&b[28], bits);
  put_u32le(&b[30], compression);
  // biClrUsed sits at offset 46 of the file, and it sets how many 4-byte palette entries the
  // loader expects.
  put_u32le(&b[46], colors);
  // Masks go straight after the 40-byte header and before the palette, which matches the extra 4
  // bytes per mask counted into `off`.
  for (size_t i = 0; i < masks.size(); ++i) put_u32le(&b[54 + 4 * i], masks[i]);
  // Each palette entry is blue, green, red, reserved, so byte 2 is red and entry i becomes pure
  // red of value i.
  for (uint32_t i = 0; i < colors; ++i) b[54 + masks.size() * 4 + 4 * i + 2] = uint8_t(i);  // red ramp
  std::copy(data.begin(), data.end(), b.begin() + off);
  return b;
}

// 1082 = 14 + 40 + 1024 palette bytes + 4, because the one-pixel 8-bit row is padded to 4 bytes.
TEST(KsDIB, NewBitmapIsOneBlackPixelAndSavesAs1082Bytes) {
  TKsDIB d;
  EXPECT_EQ(d.Width(), 1);
  EXPECT_EQ(d.Height(), 1);
  EXPECT_EQ(d.BitCount(), 8);
  EXPECT_EQ(d.PaletteSize(), 256);
  // A new bitmap's palette is all black, not a grey ramp.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(d.Color(i), 0);
  EXPECT_EQ(d.SaveToBytes().size(), 1082u);
}

// Changing a dimension reallocates and clears both pixels and palette. Setting the same value does
// not.
TEST(KsDIB, ResizeClearsPixelsAndColoursButSameSizeKeepsThem) {
  TKsDIB d;
  d.SetWidth(4);
  d.SetHeight(3);
  d.SetColor(5, 0x123456);
  d.ScanLine(0)[0] = 7;
  // The width is already 4, so nothing is reallocated and the pixel and colour set above survive.
  d.SetWidth(4);
  EXPECT_EQ(d.ScanLine(0)[0], 7);
  EXPECT_EQ(d.Color(5), 0x123456);
  d.SetWidth(5);
  EXPECT_EQ(d.ScanLine(0)[0], 0);
  EXPECT_EQ(d.Color(5), 0);
  // Zero is refused. The bitmap must keep at least one pixel across.
  EXPECT_THROW(d.SetWidth(0), EKsDIBInvalidDIBPara);
  // At 24 bits each pixel needs 3 bytes, so the next width overflows a row size held in 32 bits.
  d.SetBitCount(24);
  EXPECT_THROW(d.SetWidth(INT32_MAX), EKsDIBInvalidDIBPara);  // 6 GB a row: refused, not wrapped
  // 16 is not a storable depth. 16-bit files are turned into 24 bits on load, as tested below.
  EXPECT_THROW(d.SetBitCount(16), EKsDIBInvalidDIBPara);
}

TEST(KsDIB, APixelBlockOf2GiBIsRefused) {
  TKsDIB d;
  d.SetHeight(1);
  // The row is rounded up to a multiple of 4 bytes, so 0x7FFFFFFF pixels at one byte each give
  // 0x80000000.
  EXPECT_THROW(d.SetWidth(0x7FFFFFFF), EKsDIBInvalidDIBPara);  // 8 bits: exactly 2^31 bytes of row
  // A refused size change leaves the old width in place.
  EXPECT_EQ(d.Width(), 1);
}

TEST(KsDIB, AssignSharesStorageAndWritesCopy) {
  TKsDIB a;
  a.SetColor(1, 0x0000FF);
  TKsDIB b;
  // Assignment shares the storage instead of copying it. The next write is what separates the two.
  b = a;
  EXPECT_TRUE(b.SharesStorageWith(a));
  // Writing through b gives b its own copy, and a keeps its colour.
  b.SetColor(1, 0x00FF00);
  EXPECT_FALSE(b.SharesStorageWith(a));
  EXPECT_EQ(a.Color(1), 0x0000FF);
  EXPECT_EQ(b.Color(1), 0x00FF00);
  // Copy construction shares storage just as assignment does.
  TKsDIB c(a);
  c.ScanLine(0)[0] = 9;  // a scan line of shared storage makes it private first
  EXPECT_EQ(a.ScanLine(0)[0], 0);
}

TEST(KsDIB, ScanLinesOfBottomUpAndTopDownBitmaps) {
  TKsDIB d;
  d.SetWidth(3);
  d.SetHeight(10);
  const uint8_t* bits = d.internal().bits.data();
  // With a positive height, row 0 is the last row stored. For 10 rows it starts 9 strides into the
  // block.
  EXPECT_EQ(d.ScanLine(0), bits + 9 * d.Stride());
  EXPECT_EQ(d.ScanLine(9), bits);
  try {
    // Valid rows are 0 to Height()-1 in either orientation, so 10 is out of range here.
    d.ScanLine(10);
    FAIL();
  } catch (const EKsDIBPixelPositionRange& e) {
    EXPECT_STREQ(e.what(), "TKsDIB.GetScanLine: y is Out of Range");
  }
  // A negative height makes the bitmap top-down, so row 0 is now the first row in memory.
  d.SetHeight(-10);
  EXPECT_EQ(d.ScanLine(0), d.internal().bits.data());
  // The palette has 256 entries, so 255 is the highest valid index.
  EXPECT_THROW(d.Color(256), EKsDIBPaletteIndexRange);
}

TEST(KsDIB, SixteenBit555ConvertsTo24Bits) {
  // Two pixels: red 31 (0x7C00) and green 16 (16 << 5).
  std::vector<uint8_t> data = {0x00, 0x7C, 0x00, 0x02};
  TKsDIB d;
  // The data bytes are little-endian words: 00 7C is 0x7C00 (red 31) and 00 02 is 0x0200 (green
  // 16).
  d.LoadFromBytes(make_bmp(2, 1, 16, 0, data));
  EXPECT_EQ(d.BitCount(), 24);
  const uint8_t* row = d.ScanLine(0);
  // Stored rows are blue, green, red, so byte 2 is pixel 0's red. The values fit scaling by 255/31
  // and dropping the fraction: 31 gives 255.
  EXPECT_EQ(row[2], 255);  // red of pixel 0
  // Byte 4 is pixel 1's green: 16 * 255 / 31 = 131.6, which drops to 131.
  EXPECT_EQ(row[4], 131);  // green of pixel 1
  // 32 bits with explicit masks.
  std::vector<uint8_t> px = {0x10, 0x20, 0x30, 0x00};
  // Compression 3 supplies red, green and blue masks. The pixel word is 0x00302010, so the blue
  // mask yields 0x10 and the red mask yields 0x30.
  d.LoadFromBytes(make_bmp(1, 1, 32, 0, px, 3, {0xFF0000, 0x00FF00, 0x0000FF}));
  EXPECT_EQ(d.ScanLine(0)[0], 0x10);
  EXPECT_EQ(d.ScanLine(0)[2], 0x30);
}

TEST(KsDIB, SaveLoadIsByteIdenticalAndCoreHeaderLoads) {
  TKsDIB d;
  d.SetWidth(5);
  d.SetHeight(3);
  // Distinct palette entries make the round trip detect any colour that is lost or reordered.
  for (int i = 0; i < 256; ++i) d.SetColor(i, rgb_to_color(uint8_t(i), uint8_t(255 - i), 7));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) d.ScanLine(y)[x] = uint8_t(10 * y + x);
  auto bytes = d.SaveToBytes();
  TKsDIB e;
  e.LoadFromBytes(bytes);
  // Loading and saving again must reproduce every byte, headers and palette included.
  EXPECT_EQ(e.SaveToBytes(), bytes);

  // OS/2 core header, 1 bit: 12-byte header, two RGB triples.
  std::vector<uint8_t> core(14 + 12 + 6 + 4, 0);
  put_u16le(&core[0], 19778);
  put_u32le(&core[2], uint32_t(core.size()));
  // The data offset is 32 = 14 file-header bytes + 12 core-header bytes + two 3-byte colour
  // triples.
  put_u32le(&core[10], 32);
  put_u32le(&core[14], 12);
  // The core header holds width, height, planes and bit count as 16-bit words, at offsets 18, 20,
  // 22 and 24.
  put_u16le(&core[18], 3);
  put_u16le(&core[20], 1);
  put_u16le(&core[22], 1);
  put_u16le(&core[24], 1);
  core[29] = 0xFF;  // second colour: blue 255, green 255, red 255
  core[30] = 0xFF;
  core[31] = 0xFF;
  // At 1 bit per pixel this byte holds all 3 pixels of the row in its top bits: 1, 0, 1.
  core[32] = 0xA0;
  e.LoadFromBytes(core);
  EXPECT_EQ(e.BitCount(), 1);
  // Core palettes are 3-byte triples, unlike the 4-byte entries of the 40-byte header, and are
  // read into ordinary colours.
  EXPECT_EQ(e.Color(1), 0xFFFFFF);
  EXPECT_EQ(e.ScanLine(0)[0], 0xA0);
}

// Each case pairs a corrupt file with the exact message its load must raise.
struct BadBmp {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* message;
};

TEST(KsDIB, CorruptFilesRaiseAndKeepThePreviousBitmap) {
  auto offset_in_palette = make_bmp(2, 2, 8, 256, std::vector<uint8_t>(8, 1));
  // Offset 60 points inside the 1024-byte palette, which ends at 1078, so it overlaps header data.
  put_u32le(&offset_in_palette[10], 60);
  auto huge = make_bmp(1, 1, 8, 256, {0, 0, 0, 0});
  put_u32le(&huge[18], 0x7FFFFFFF);
  put_u32le(&huge[22], 0x7FFFFFFF);
  auto far_past_the_file = make_bmp(1, 1, 8, 2, {0, 0, 0, 0});  // 40000 x 40000 rows from 4 bytes
  put_u32le(&far_past_the_file[18], 40000);
  put_u32le(&far_past_the_file[22], 40000);
  auto zero_width = make_bmp(0, 2, 8, 2, {});
  auto bad_header = make_bmp(1, 1, 8, 2, {0, 0, 0, 0});
  // 40 is the only info-header size these tests accept besides the 12-byte core header. The loader
  // rejects 64.
  put_u32le(&bad_header[14], 64);
  auto bad_bits = make_bmp(1, 1, 7, 2, {0, 0, 0, 0});
  auto wide_rle16 = make_bmp(1, 1, 16, 0, {0, 0, 0, 0}, 1);  // read as plain rows: far past the file
  // A row of this many 16-bit pixels is far longer than the 4 data bytes, so the size check fires
  // before any pixels are read.
  put_u32le(&wide_rle16[18], 402653187);
  const BadBmp cases[] = {
      {"not BM", {'X', 'Y', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0}, "TKsInternalDIB.LoadFromFile: File type is invalid"},
      {"offset in palette", offset_in_palette, "TKsInternalDIB.LoadFromFile: bfOffBits is too small"},
      {"huge", huge, "TKsInternalDIB.LoadFromStream: Invalid Width or Height"},
      {"rows far past the file", far_past_the_file, "TKsInternalDIB.LoadFromStream: Invalid Width or Height"},
      {"wide 16-bit with a compression field", wide_rle16, "TKsInternalDIB.LoadFromStream: Invalid Width or Height"},
      {"zero width", zero_width, "TKsInternalDIB.LoadFromStream: Invalid Width or Height"},
      {"header size", bad_header, "TKsInternalDIB.LoadFromStream: Invalid Bitmap Header Size"},
      {"bit count", bad_bits, "TKsInternalDIB.LoadFromStream: Invalid BitCout"},
      {"truncated", {'B', 'M', 1}, "TKsInternalDIB.LoadFromFile: File type is invalid"},
  };
  // A fresh 3-wide bitmap per case lets the final check show the failed load left it untouched.
  for (const auto& c : cases) {
    TKsDIB d;
    d.SetWidth(3);
    try {
      d.LoadFromBytes(c.bytes);
      // Reaching here means the load did not raise.
      ADD_FAILURE() << c.name;
    } catch (const EKsDIBError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
    // A refused file must not replace or clear the bitmap that was loaded before.
    EXPECT_EQ(d.Width(), 3) << c.name;
  }
}

TEST(KsDIB, SizeFieldTooSmallStillGivesWholeRows) {
  std::vector<uint8_t> rows(400);
  // A 4-wide 8-bit row is exactly 4 bytes, so i / 4 is the row index and every byte of row r is r.
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t(i / 4);  // each row its number
  auto bmp = make_bmp(4, 100, 8, 2, rows);
  // With bfSize 0 the loader cannot use the size field, yet the rows are still read in full.
  put_u32le(&bmp[2], 0);  // bfSize 0
  TKsDIB d;
  d.LoadFromBytes(bmp);
  EXPECT_GE(d.internal().bits.size(), size_t(400));
  // Height 100 is bottom-up, so display row 0 is stored row 99, the last one in the data.
  EXPECT_EQ(d.ScanLine(0)[0], 99);  // the top row, stored last, read from the file
  EXPECT_EQ(d.ScanLine(99)[3], 0);
}

// A file that ends before the pixel data its headers promise is refused as a whole, by
// every reader of it: nothing is read, and the bitmap keeps what it had.
TEST(KsDIB, CutFilesAreRefusedAndKeepThePreviousBitmap) {
  const auto whole = make_bmp(4, 100, 8, 2, std::vector<uint8_t>(400, 3));
  // The headers promise 100 rows of 4 bytes, but only 16 bytes follow, and no size field says
  // otherwise.
  auto size_field_zero = make_bmp(4, 100, 8, 2, std::vector<uint8_t>(16, 3));
  put_u32le(&size_field_zero[2], 0);
  // RLE8 data: a run of 4 ones, end of line, another run of 4 ones, end of bitmap. Cutting 3 bytes
  // loses the tail of the second run and the end marker.
  const auto rle = make_bmp(4, 2, 8, 2, {4, 1, 0, 0, 4, 1, 0, 1}, 1);
  // Two 16-bit pixels per row, 4 bytes a row, 8 bytes in all. Cutting 2 bytes leaves the last row
  // short.
  const auto bitfields = make_bmp(2, 2, 16, 0, std::vector<uint8_t>(8, 0xFF), 3, {0x7C00, 0x03E0, 0x001F});
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"one byte short", std::vector<uint8_t>(whole.begin(), whole.end() - 1)},
      {"half the rows", std::vector<uint8_t>(whole.begin(), whole.end() - 200)},
      {"no size field, 16 of 400 bytes", size_field_zero},
      {"run-length data cut", std::vector<uint8_t>(rle.begin(), rle.end() - 3)},
      {"16-bit rows cut", std::vector<uint8_t>(bitfields.begin(), bitfields.end() - 2)},
  };
  for (const auto& [name, bytes] : cases) {
    TKsDIB d;
    d.SetWidth(3);
    try {
      d.LoadFromBytes(bytes);
      ADD_FAILURE() << name;
    } catch (const EKsDIBInvalidDIB& e) {
      // Every way of cutting, plain, run-length or masked, gives the same message.
      EXPECT_STREQ(e.what(), "TKsInternalDIB.LoadFromStream: Pixel Data is Cut Short") << name;
    }
    EXPECT_EQ(d.Width(), 3) << name;
  }
  TKsDIB d;
  // The uncut originals load, so each refusal above comes from the missing bytes alone.
  EXPECT_NO_THROW(d.LoadFromBytes(whole));
  EXPECT_NO_THROW(d.LoadFromBytes(rle));
}

TEST(KsDIB, PeerPilReadsOursAndWeReadPils) {
  KESTRIN_REQUIRE_PEER("PIL");
  test::TempDir dir;
  TKsDIB d;
  d.SetWidth(5);
  d.SetHeight(3);
  // Pixel bytes are indices into this palette. PIL's P-mode getpixel reports indices, so the
  // output lists 10y + x.
  for (int i = 0; i < 256; ++i) d.SetColor(i, rgb_to_color(uint8_t(i), 0, 0));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) d.ScanLine(y)[x] = uint8_t(10 * y + x);
  d.SaveToFile(dir.file("ours.bmp"));
  std::string out;
  ASSERT_EQ(test::run_command(std::string(test::kPeerPython) + " -c \"from PIL import Image; im=Image.open('" +
                                  dir.file("ours.bmp") + "'); print(im.size, im.mode, [im.getpixel((x,y)) for y in range(3) for x in range(5)])\"",
                              &out), 0);
  // PIL lists rows top first, and they match ScanLine(y) for y = 0..2, so the bottom-up storage is
  // written correctly.
  EXPECT_EQ(out, "(5, 3) P [0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 20, 21, 22, 23, 24]\n");

  for (const char* mode : {"1", "P", "RGB"}) {
    const std::string file = dir.file(std::string("pil_") + mode + ".bmp");
    // The pixel at (x, y) is (x+y)%2 in mode 1, (x*30, y*40, 5) in RGB and x*10+y in P.
    ASSERT_EQ(test::run_command(std::string(test::kPeerPython) + " -c \"from PIL import Image; im=Image.new('" + mode +
                                "',(7,4)); [im.putpixel((x,y), ((x+y)%2 if '" + mode + "'=='1' else ((x*30,y*40,5) if '" +
                                mode + "'=='RGB' else x*10+y))) for x in range(7) for y in range(4)]; im.save('" + file + "')\""),
              0) << mode;
    TKsDIB p;
    p.LoadFromFile(file);
    EXPECT_EQ(p.Width(), 7);
    EXPECT_EQ(p.Height(), 4);
    const std::string m = mode;
    if (m == "RGB") {
      // (3, 2) has red 3*30 = 90 and green 2*40 = 80. Pixel 3 starts at byte 9, and bytes run
      // blue, green, red.
      EXPECT_EQ(p.ScanLine(2)[3 * 3 + 2], 90);  // red of (3, 2)
      EXPECT_EQ(p.ScanLine(2)[3 * 3 + 1], 80);  // green
    } else if (m == "P") {
      // In P mode (3, 2) was written as 3*10 + 2 = 32, and the stored index reads back as that
      // value.
      EXPECT_EQ(p.ScanLine(2)[3], 32);
    } else {
      EXPECT_EQ(p.BitCount(), 1);
      // (0, 1) is (0+1)%2 = 1. The first pixel of a 1-bit row is the most significant bit of its
      // byte, hence the shift by 7.
      EXPECT_EQ((p.ScanLine(1)[0] >> 7) & 1, 1);  // (0,1) is set
    }
  }
}

// Run-length files keep their compressed data as stored (decoding is a pixel-format
// conversion); PIL decodes the fixtures and our copies to the same pixels.
TEST(KsDIB, RunLengthBitmapsKeepTheirDataAsStored) {
  KESTRIN_REQUIRE_PEER("PIL");
  test::TempDir dir;
  // Each case holds a hand-made run-length stream and the pixels PIL is expected to decode from
  // it.
  struct Case {
    const char* name;
    uint16_t bits;
    uint32_t compression;
    std::vector<uint8_t> data;  // 4 x 2, bottom row first
    KsPixelFormat format;
    const char* pixels;  // PIL's reading, top row first
  };
  // RLE8 bottom row: 3 fives, 1 seven, end of line. Top row: an absolute run of 1 2 3 plus a pad
  // byte, then 1 nine, end of bitmap. RLE4 bottom row: 4 pixels alternating 1,2 from 0x12, end of
  // line. Top row: 3 threes, 1 four, end of bitmap.
  const Case cases[] = {
      {"rle8", 8, 1, {3, 5, 1, 7, 0, 0, /* absolute 1 2 3, padded */ 0, 3, 1, 2, 3, 0, 1, 9, 0, 1},
       KsPixelFormat::Bit8RLE, "[1, 2, 3, 9, 5, 5, 5, 7]"},
      {"rle4", 4, 2, {4, 0x12, 0, 0, 3, 0x33, 1, 0x40, 0, 1}, KsPixelFormat::Bit4RLE, "[3, 3, 3, 4, 1, 2, 1, 2]"},
  };
  for (const auto& c : cases) {
    // 8-bit files get a 256-colour palette, 4-bit files a 16-colour one.
    auto bmp = make_bmp(4, 2, c.bits, c.bits == 8 ? 256 : 16, c.data, c.compression);
    // For run-length data, biSizeImage is what says how many compressed bytes belong to the image.
    put_u32le(&bmp[34], uint32_t(c.data.size()));  // biSizeImage
    // These are the two resolution fields, set nonzero so the byte-for-byte save comparison also
    // covers them.
    put_u32le(&bmp[38], 3780);
    put_u32le(&bmp[42], 3780);
    TKsDIB d;
    d.LoadFromBytes(bmp);
    EXPECT_EQ(d.PixelFormat(), c.format) << c.name;
    // The stored bits are the compressed stream itself, not decoded pixels.
    EXPECT_EQ(d.internal().bits, c.data) << c.name;
    EXPECT_EQ(d.SaveToBytes(), bmp) << c.name;
    // Compressed storage has no addressable rows, so ScanLine refuses it.
    EXPECT_THROW(d.ScanLine(0), EKsDIBBadDIBType) << c.name;
    const std::string ours = dir.file(std::string(c.name) + ".bmp");
    d.SaveToFile(ours);
    std::string out;
    ASSERT_EQ(test::run_command(std::string(test::kPeerPython) + " -c \"from PIL import Image; im=Image.open('" + ours +
                                    "'); print(list(im.getdata()))\"",
                                &out),
              0)
        << c.name;
    EXPECT_EQ(out, std::string(c.pixels) + "\n") << c.name;

    // Size field past the end of a cut file: the file is refused and the bitmap stays. Size
    // field 0: biSizeImage bytes.
    auto cut = bmp;
    cut.resize(cut.size() - 4);
    // bfSize now claims 1000 bytes more than the file, which is also 4 bytes short.
    put_u32le(&cut[2], uint32_t(bmp.size() + 1000));
    EXPECT_THROW(d.LoadFromBytes(cut), EKsDIBInvalidDIB) << c.name;
    // The refused load leaves the previous compressed data in place.
    EXPECT_EQ(d.internal().bits, c.data) << c.name;
    auto no_size = bmp;
    no_size.resize(no_size.size() + 8, 0xEE);  // trailing bytes that are not pixel data
    put_u32le(&no_size[2], 0);
    d.LoadFromBytes(no_size);
    // Only biSizeImage bytes are taken, so the 8 trailing 0xEE bytes are not part of the data.
    EXPECT_EQ(d.internal().bits, c.data) << c.name;
  }
}

// 32-bit files (PIL writes RGBA this way) become 24 bits.
TEST(KsDIB, PilThirtyTwoBitFileLoadsAsTwentyFourBits) {
  KESTRIN_REQUIRE_PEER("PIL");
  test::TempDir dir;
  const std::string file = dir.file("rgba.bmp");
  // The image is 3x2 opaque black, except for (2, 0), which is red 200, green 100, blue 50.
  ASSERT_EQ(test::run_command(std::string(test::kPeerPython) + " -c \"from PIL import Image; im=Image.new('RGBA',(3,2),(0,0,0,255)); im.putpixel((2,0),(200,100,50,255)); im.save('" + file + "')\""),
            0);
  TKsDIB d;
  d.LoadFromFile(file);
  EXPECT_EQ(d.BitCount(), 24);
  EXPECT_EQ(d.Width(), 3);
  // PIL writes rows bottom-up, so reading (2, 0) at row 0 also checks the orientation after
  // conversion.
  const uint8_t* top = d.ScanLine(0);
  EXPECT_EQ(top[6], 50);  // blue, green, red of (2, 0)
  EXPECT_EQ(top[7], 100);
  EXPECT_EQ(top[8], 200);
  // Row 1 is still black, so the alpha byte was dropped, not blended into the colour.
  EXPECT_EQ(d.ScanLine(1)[8], 0);
}

struct ProgressEvent {
  TProgressStage stage;
  int percent;
  std::string text;
  // The defaulted equality lets whole events be compared in one expectation.
  bool operator==(const ProgressEvent&) const = default;
};

std::vector<ProgressEvent> record_progress(TKsDIB& d, KsPixelFormat to) {
  std::vector<ProgressEvent> events;
  // The handler captures `events` by reference and records every callback in order.
  d.OnProgress = [&](TKsDIB&, TProgressStage stage, int percent, const std::string& text) {
    events.push_back({stage, percent, text});
  };
  try {
    d.SetPixelFormat(to);
  } catch (const std::exception&) {
    events.push_back({psEnding, -1, "raised"});
  }
  return events;
}

// Reducing conversions report 16 or 256 steps between a start and an end; a conversion that
// raises after its start reports no end; other conversions report nothing.
TEST(KsDIB, ReducingConversionsReportProgress) {
  const TKsDIB true_color = test::make_picture(24, 25, 3, [](int x, int y) { return test::hash_color(x / 8, y, 1); });
  // The copy shares storage with true_color, so converting d leaves true_color at 24 bits for
  // reuse below.
  TKsDIB d = true_color;
  auto events = record_progress(d, KsPixelFormat::Bit8);
  // 258 = one start + 256 running steps + one end.
  ASSERT_EQ(events.size(), 258u);
  EXPECT_EQ(events.front(), (ProgressEvent{psStarting, 0, "PixelFormat 24Bit -> 8Bit"}));
  // The percent is k*100/256 in integer arithmetic: k = 1 gives 0, k = 128 gives 50, k = 256 gives
  // 100.
  for (int k = 1; k <= 256; ++k) ASSERT_EQ(events[size_t(k)], (ProgressEvent{psRunning, k * 100 / 256, "PixelFormat 24Bit -> 8Bit"}));
  EXPECT_EQ(events.back(), (ProgressEvent{psEnding, 100, "PixelFormat 24Bit -> 8Bit"}));

  // 8 bits to 8-bit RLE does not reduce colours, so no events are reported.
  events = record_progress(d, KsPixelFormat::Bit8RLE);
  EXPECT_TRUE(events.empty());
  events = record_progress(d, KsPixelFormat::Bit4RLE);
  // This conversion reports 16 steps: 1 + 16 + 1 = 18 events, and step 1 is 1*100/16 = 6.
  ASSERT_EQ(events.size(), 18u);
  EXPECT_EQ(events[1], (ProgressEvent{psRunning, 6, "PixelFormat 8BitRLE -> 4BitRLE"}));
  EXPECT_EQ(events.back().stage, psEnding);

  d = true_color;
  d.SetConversionMode(3);
  events = record_progress(d, KsPixelFormat::Bit4);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], (ProgressEvent{psStarting, 0, "PixelFormat 24Bit -> 4Bit"}));
  EXPECT_EQ(events[1], (ProgressEvent{psEnding, -1, "raised"}));
}

TEST(KsDIB, AssignSharesAndCopiesTheConversionSettings) {
  TKsDIB a;
  a.SetConversionMode(1);
  a.SetMonoColor(0x00FF00);
  a.SetPaletteMode(2);
  int changes = 0;
  // The counter counts every change notification a receives, for the check after SetColor and
  // SetPixelFormat below.
  a.OnChange = [&](TKsDIB&) { ++changes; };
  TKsDIB b;
  EXPECT_EQ(b.ConversionMode(), 0);
  // These are the defaults of a new bitmap: mode 0, white mono colour, palette mode 0.
  EXPECT_EQ(b.MonoColor(), 0xFFFFFF);
  EXPECT_EQ(b.PaletteMode(), 0);
  int b_changes = 0;
  b.OnChange = [&](TKsDIB&) { ++b_changes; };
  // Assignment fires b's own OnChange once, marks b modified and palette-modified, and copies a's
  // three conversion settings.
  b = a;
  EXPECT_EQ(b_changes, 1);
  EXPECT_TRUE(b.Modified());
  EXPECT_TRUE(b.PaletteModified());
  EXPECT_EQ(b.ConversionMode(), 1);
  EXPECT_EQ(b.MonoColor(), 0x00FF00);
  EXPECT_EQ(b.PaletteMode(), 2);
  // Copy construction shares storage and copies the settings, but the handler stays with a.
  const TKsDIB c(a);
  EXPECT_TRUE(c.SharesStorageWith(a));
  EXPECT_EQ(c.PaletteMode(), 2);
  EXPECT_FALSE(c.OnChange);
  a.SetColor(3, 0x0000FF);
  a.SetPixelFormat(KsPixelFormat::Bit24);
  // One notification from SetColor and one from the format change.
  EXPECT_EQ(changes, 2);
  // Assigning null resets b to the state of a new bitmap: one pixel and 256 colours.
  b.Assign(nullptr);
  EXPECT_EQ(b.Width(), 1);
  EXPECT_EQ(b.PaletteSize(), 256);
}

TEST(KsDIB, UseFmoComesFromTheDefaultAndStaysWithTheStorage) {
  EXPECT_TRUE(TKsDIB().UseFMO());
  // The static default is read when a bitmap is constructed.
  TKsDIB::DefaultUseFMO = false;
  TKsDIB d;
  // Restoring the default keeps later tests unaffected. d keeps the value it was built with.
  TKsDIB::DefaultUseFMO = true;
  EXPECT_FALSE(d.UseFMO());
  d.SetWidth(7);
  d.SetBitCount(24);
  d.SetPixelFormat(KsPixelFormat::Bit8);
  // Resizing, depth and format changes and a load all leave the flag as it was.
  d.LoadFromBytes(TKsDIB().SaveToBytes());
  EXPECT_FALSE(d.UseFMO());
}

TEST(KsDIB, ClipboardFormatIsThePackedDibAndLoadsBackIdentical) {
  // This is an 8-bit picture converted to run-length storage, so the packed form is checked for
  // compressed data too.
  TKsDIB rle = test::make_picture(8, 25, 3, [](int x, int y) { return test::runs_picture(x, y, 256); });
  rle.SetPixelFormat(KsPixelFormat::Bit8RLE);
  // The pictures cover 1-bit, a 4-bit one with a negative height (top-down), 24-bit, and the
  // run-length one.
  const TKsDIB pictures[] = {
      test::make_picture(1, 9, 2, [](int x, int) { return uint32_t(x % 2); }),
      test::make_picture(4, 5, -3, [](int x, int y) { return uint32_t(x + y); }),
      test::make_picture(24, 3, 2, [](int x, int y) { return test::hash_color(x, y, 2); }), rle};
  for (const TKsDIB& p : pictures) {
    uint16_t format = 0;
    const std::vector<uint8_t> packed = p.SaveToClipboardFormat(format);
    EXPECT_EQ(format, 8);
    const std::vector<uint8_t> file = p.SaveToBytes();
    // The packed form is the file minus its 14-byte file header.
    EXPECT_EQ(packed, std::vector<uint8_t>(file.begin() + 14, file.end()));
    TKsDIB back;
    back.LoadFromClipboardFormat(8, &packed);
    // Loading the packed form and saving as a file reproduces the original file byte for byte.
    EXPECT_EQ(back.SaveToBytes(), file);
  }
}

TEST(KsDIB, ClipboardDataThatIsNotADibRaises) {
  uint16_t format = 0;
  const std::vector<uint8_t> good = test::make_picture(8, 4, 2, [](int x, int) { return uint32_t(x); }).SaveToClipboardFormat(format);
  // The helper returns a copy of the good packed DIB with one 32-bit field replaced. Packed
  // offsets are file offsets minus 14.
  auto with = [&](size_t at, uint32_t v) {
    std::vector<uint8_t> b = good;
    put_u32le(&b[at], v);
    return b;
  };
  // 30 bytes cannot hold the 40-byte info header.
  const std::vector<uint8_t> short_header(good.begin(), good.begin() + 30);
  // The 8-bit picture has 1024 palette bytes, so 100 of them stop well inside the palette.
  const std::vector<uint8_t> cut_in_colours(good.begin(), good.begin() + 40 + 100);
  // Offset 4 is the width, offset 32 the colour count and offset 0 the header size.
  const std::vector<uint8_t> no_width = with(4, 0), huge_colours = with(32, 0x40000000), size_64 = with(0, 64);
  const struct {
    uint16_t format;
    const std::vector<uint8_t>* data;
    const char* message;
  } cases[] = {
      {2, &good, "TKsDIB.LoadFromClipboardFormat: Invalid Clipboard Format or No Data"},
      {8, nullptr, "TKsDIB.LoadFromClipboardFormat: Invalid Clipboard Format or No Data"},
      {8, &size_64, "TKsDIB.LoadFromClipboardFormat: Invalid Clipboard Data"},
      {8, &short_header, "TKsDIB.LoadFromClipboardFormat: Invalid Clipboard Data"},
      {8, &cut_in_colours, "TKsDIB.LoadFromClipboardFormat: Invalid Clipboard Data"},
      {8, &huge_colours, "TKsDIB.LoadFromClipboardFormat: Invalid Clipboard Data"},
      {8, &no_width, "TKsInternalDIB.LoadFromStream: Invalid Width or Height"},
  };
  for (const auto& c : cases) {
    TKsDIB d;
    d.SetWidth(3);
    try {
      d.LoadFromClipboardFormat(c.format, c.data);
      ADD_FAILURE() << c.message;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message);
      // Only a wrong format or missing data raises EInvalidGraphic. Bad contents raise the DIB
      // error types instead.
      EXPECT_EQ(dynamic_cast<const EInvalidGraphic*>(&e) != nullptr, c.format != 8 || !c.data) << c.message;
    }
    // As with files, a refused clipboard load keeps the old bitmap.
    EXPECT_EQ(d.Width(), 3);
  }
  // A 16-bit packed DIB becomes 24 bits as a file would.
  std::vector<uint8_t> sixteen(40 + 4, 0);
  put_u32le(&sixteen[0], 40);
  put_u32le(&sixteen[4], 1);
  put_u32le(&sixteen[8], 1);
  put_u16le(&sixteen[12], 1);
  put_u16le(&sixteen[14], 16);
  // The pixel sits straight after the header because there is no palette, and 0x7C00 is full red
  // in 5-5-5.
  put_u16le(&sixteen[40], 0x7C00);
  TKsDIB d;
  d.LoadFromClipboardFormat(8, &sixteen);
  EXPECT_EQ(d.BitCount(), 24);
  EXPECT_EQ(d.ScanLine(0)[2], 255);
}

TEST(KsDIB, RegistersAsTheDibPictureFormat) {
  kgui::PictureFormats formats;
  register_ksdib_picture_format(formats);
  const kgui::PictureFormat* f = formats.findExtension("DIB");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->description, "Device Independent Bitmap");
  // Extension lookup and clipboard-format lookup must both return the same registered entry.
  EXPECT_EQ(formats.findClipboardFormat(8), f);
  test::TempDir dir;
  test::make_picture(8, 6, 2, [](int x, int) { return uint32_t(x); }).SaveToFile(dir.file("pic.dib"));
  // Loading by the .dib extension goes through the registry and must produce a TKsDIB.
  const std::unique_ptr<kgui::TGraphic> g = formats.loadFromFile(dir.file("pic.dib"));
  const auto* dib = dynamic_cast<const TKsDIB*>(g.get());
  ASSERT_NE(dib, nullptr);
  // The expected width of 6 shows that make_picture's second argument is the width.
  EXPECT_EQ(dib->Width(), 6);
}

}  // namespace
}  // namespace kestrin

