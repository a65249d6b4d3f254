// TIFF, floating-point TIFF and GEL readers and the TIFF writer, on files made by code.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "base/lanes.h"
#include "base/paths.h"
#include "image/formats/tiff.h"
#include "support/temp_dir.h"
#include "support/tiff_fixture.h"

namespace kestrin {
namespace {

using test::TiffFixture;

// Each value is start + i * step cut to 16 bits, so a long ramp wraps modulo 65536; ramp(48, 1361,
// 5) runs from 5 to 63972 and sets both bytes of most codes, which makes a byte-order mix-up
// visible.
std::vector<uint16_t> ramp(size_t n, uint16_t step, uint16_t start = 0) {
  std::vector<uint16_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint16_t(start + i * step);
  return v;
}

// The fixture keeps the decode options, the log lines and the decoded image of the last call; each
// helper clears the lines first, so log() shows only that call.
class TiffReader : public ::testing::Test {
protected:
  // Writes the bytes under the temporary directory and returns the path; the same name overwrites
  // the earlier file.
  std::string put(const std::vector<uint8_t>& bytes, const std::string& name = "a.tif") {
    test::write_bytes(dir.file(name), bytes);
    return dir.file(name);
  }
  // The loader's sequence: type test, then the reader of the type; the lines of both.
  int load(const std::vector<uint8_t>& bytes) {
    // The type test fills these tags, and only the float reader takes them; the integer reader
    // parses the bytes again by itself.
    TiffTags tags;
    // The type test appends to lines, so they are cleared before it runs, not inside take().
    lines.clear();
    const int type = sniff_tiff_type(bytes, tags, lines);
    // Any type other than the float one goes to the integer reader, even bytes that failed the
    // type test, which is why a non-TIFF file logs both readers.
    return take(type == kTypeFloatTiff ? decode_tiff_float_image(bytes, tags, options) : decode_tiff_image(bytes, options));
  }
  // Keeps a decode's image and lines; 0 when it succeeded, 1 when it failed.
  int take(DecodedImage d) {
    // Appended rather than assigned, so the type test's lines stay ahead of the reader's.
    lines.insert(lines.end(), d.lines.begin(), d.lines.end());
    // Replaced even when the decode failed, so a refused file leaves the image empty instead of
    // keeping the previous test's codes.
    store = std::move(d.data);
    return d.ok ? 0 : 1;
  }
  // The comma operator clears the lines before decoding; with no type test, the log begins with
  // the reader's own line.
  int read_tiff(const std::vector<uint8_t>& bytes) { return lines.clear(), take(decode_tiff_image(bytes, options)); }
  int read_gel(const std::vector<uint8_t>& bytes) { return lines.clear(), take(decode_gel_image(bytes, options)); }
  const LogLines& log() const { return lines; }

  // Lives as long as one test; a test that sets reverse_rows changes every later load in that
  // test.
  DecodeOptions options;
  LogLines lines;
  ImageData store;
  test::TempDir dir;
};

// Rows per strip of 0, 1 and 4 on six rows give different strip splits; with 4, the second strip
// holds only the last two rows.
TEST_F(TiffReader, LittleAndBigEndianFilesGiveTheSameCodes) {
  const auto codes = ramp(8 * 6, 1361, 5);
  for (bool be : {false, true})
    for (uint32_t rps : {0u, 1u, 4u}) {
      TiffFixture f;
      f.big_endian = be;
      f.height = 6;
      f.rows_per_strip = rps;
      f.samples = test::encode_samples(codes, 16, be);
      ASSERT_EQ(load(f.build()), 0) << be << rps;
      EXPECT_EQ(store.image_codes, codes) << be << rps;
      // Both lines carry the same name: the first comes from the type test and the second from the
      // integer reader.
      EXPECT_EQ(log(), (LogLines{" read_tiff_file()", " read_tiff_file()"}));
      EXPECT_EQ(store.ImageWidth, 8);
      EXPECT_EQ(store.ImageHeight, 6);
      EXPECT_EQ(store.BytesPerPixel, 2);
      // 8 x 6 pixels at 2 bytes each.
      EXPECT_EQ(store.DataBytes, 96);
    }
}

// The codes include 0 and 65535, so the extremes reach both ends of the linear and log scales.
TEST_F(TiffReader, SixteenBitLawAndStatistics) {
  TiffFixture f;
  f.height = 2;
  const std::vector<uint16_t> codes = {7, 3, 65535, 9, 1, 0, 40000, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  f.samples = test::encode_samples(codes, 16, false);
  ASSERT_EQ(load(f.build()), 0);
  EXPECT_EQ(store.intensity_table[40000], 40000.0);
  EXPECT_EQ(store.log_table[0], 0.0);
  EXPECT_DOUBLE_EQ(store.log_table[65535], 10000.0);
  // The log law is ln(code) scaled so code 65535 gives 10000; code 300 gives about 5143, and code
  // 0 is set to 0 instead of a negative infinity.
  EXPECT_DOUBLE_EQ(store.log_table[300], std::log(300.0) * 10000.0 / std::log(65535.0));
  EXPECT_EQ(store.LinearSaturation, 65535);
  EXPECT_EQ(store.LogSaturation, 10000);
  EXPECT_EQ(store.LinearMax, 65535);
  EXPECT_EQ(store.LinearMin, 0);
  EXPECT_EQ(store.LogMax, 10000);
  EXPECT_EQ(store.LogMin, 0);
  EXPECT_EQ(store.OverflowRatio, 1.0f);
}

// ramp(16, 17) runs 0, 17, .. 255: the linear saturation stays at 65535 while the log table
// already reaches 10000 at code 255.
TEST_F(TiffReader, EightBitImageKeepsTheSixteenBitSaturation) {
  TiffFixture f;
  f.bits = 8;
  f.height = 2;
  const auto codes = ramp(16, 17);
  f.samples = test::encode_samples(codes, 8, false);
  ASSERT_EQ(load(f.build()), 0);
  EXPECT_EQ(store.image_codes, codes);
  EXPECT_EQ(store.BytesPerPixel, 1);
  EXPECT_EQ(store.LinearSaturation, 65535);
  EXPECT_EQ(store.LinearMax, 255);
  EXPECT_DOUBLE_EQ(store.log_table[255], 10000.0);
  EXPECT_EQ(store.LogMax, 10000);
}

// Three rows in strips of two give one full and one short strip; stored row y must hold file row 2
// - y.
TEST_F(TiffReader, ReversedRowsStoreTheFirstFileRowLast) {
  options.reverse_rows = true;
  TiffFixture f;
  f.height = 3;
  f.rows_per_strip = 2;
  const auto codes = ramp(24, 3);
  f.samples = test::encode_samples(codes, 16, true);
  f.big_endian = true;
  // The bytes were already encoded big-endian, so the header's byte order is set to match them
  // before build().
  ASSERT_EQ(load(f.build()), 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(store.image_codes[x + 8 * y], codes[x + 8 * (2 - y)]);
}

// The default 8 x 4 image in 16 bits is 64 bytes, split into two strips of 32.
TEST_F(TiffReader, StripsOutOfFileOrderAreReadInStripOrder) {
  const auto codes = ramp(8 * 4, 1361, 5);
  const auto samples = test::encode_samples(codes, 16, false);
  TiffFixture f;
  f.rows_per_strip = 2;  // two strips of 32 bytes, the second one first in the file
  f.samples.assign(samples.begin() + 32, samples.end());
  f.samples.insert(f.samples.end(), samples.begin(), samples.begin() + 32);
  // A first build with dummy offsets of the same count gives the file size; the sample bytes sit
  // at its end, so the size minus their length is where they start.
  f.extra = {{273, 4, 2, f.u32({0, 0})}};
  const uint32_t data = uint32_t(f.build().size() - f.samples.size());
  // The first strip's offset points at the second half of the stored bytes and the second strip's
  // at the first half, so reading in strip order restores the ramp.
  f.extra = {{273, 4, 2, f.u32({data + 32, data})}};
  ASSERT_EQ(load(f.build()), 0);
  EXPECT_EQ(store.image_codes, codes);
}

// The bytes do not begin with a TIFF header: the type test logs its error, then the integer reader
// still runs and fails on its own.
TEST_F(TiffReader, NotATiffFileLogsTheTypeTestAndTheReader) {
  EXPECT_EQ(load({'P', '5', ' ', '8', ' ', '4', '\n'}), 1);
  EXPECT_EQ(log(), (LogLines{" read_tiff_file()", " read_tiff_tags:error", " read_tiff_file()",
                                              " tiff file error"}));
}

struct BadTiff {
  const char* name;
  void (*edit)(TiffFixture&);
};

// Each case breaks one property of a valid 8 x 4 16-bit file and expects the reader's name, the
// reason with the reader's prefix, then the general error line, with no image kept.
TEST_F(TiffReader, RefusesWhatItCannotReadSayingWhyWithoutAllocating) {
  struct Case {
    const char* name;
    void (*edit)(TiffFixture&);
    const char* why;
  };
  // A 32-bit file with no sample format tag is taken as unsigned integers, and one with no bits
  // tag as 1-bit, so both are refused under those names.
  const Case cases[] = {
      {"width 0", [](TiffFixture& f) { f.width = 0; }, "Image size 0 x 4 is not supported."},
      {"height 0", [](TiffFixture& f) { f.height = 0; }, "Image size 8 x 0 is not supported."},
      {"width 10001", [](TiffFixture& f) { f.width = 10001; }, "Image size 10001 x 4 is not supported."},
      {"huge LONG sizes", [](TiffFixture& f) { f.long_sizes = true; f.width = f.height = 65535 * 3; },
       "Image size 196605 x 196605 is not supported."},
      {"32-bit unsigned integers", [](TiffFixture& f) { f.bits = 32; f.sample_format = 1; },
       "32-bit unsigned integer samples are not supported."},
      {"32-bit floats without sample format", [](TiffFixture& f) { f.bits = 32; f.samples.resize(128); },
       "32-bit unsigned integer samples are not supported."},
      {"32-bit signed integers", [](TiffFixture& f) { f.bits = 32; f.sample_format = 2; },
       "32-bit signed integer samples are not supported."},
      {"16-bit floats", [](TiffFixture& f) { f.sample_format = 3; }, "16-bit floating-point samples are not supported."},
      {"12 bits", [](TiffFixture& f) { f.bits = 12; }, "12-bit unsigned integer samples are not supported."},
      {"no bits tag (bilevel)", [](TiffFixture& f) { f.omit = {258}; }, "1-bit unsigned integer samples are not supported."},
      {"LZW compression", [](TiffFixture& f) { f.extra = {{259, 3, 1, f.u16({5})}}; },
       "Compressed data (compression 5) are not supported."},
      {"tiled", [](TiffFixture& f) { f.extra = {{322, 3, 1, f.u16({16})}}; }, "Tiled images are not supported."},
      {"three samples", [](TiffFixture& f) { f.extra = {{277, 3, 1, f.u16({3})}}; }, "3 samples per pixel are not supported."},
      {"no strip offsets", [](TiffFixture& f) { f.omit = {273}; }, "The file has no strip offsets."},
      {"strip offset past the end", [](TiffFixture& f) { f.extra = {{273, 4, 1, f.u32({100000})}}; },
       "The strips hold fewer bytes than the image needs."},
      {"truncated data", [](TiffFixture& f) { f.samples.resize(40); }, "The strips hold fewer bytes than the image needs."},
  };
  for (const auto& c : cases) {
    TiffFixture f;
    // ramp(32, 9) fills exactly the 64 bytes of the default image, so only the edit makes the file
    // unreadable.
    f.samples = test::encode_samples(ramp(32, 9), 16, false);
    c.edit(f);
    EXPECT_EQ(read_tiff(f.build()), 1) << c.name;
    EXPECT_EQ(log(), (LogLines{" read_tiff_file()", std::string(" read_tiff_file() : ") + c.why, " tiff file error"}))
        << c.name;
    // An empty code vector shows that the refusal came before any image was stored.
    EXPECT_TRUE(store.image_codes.empty()) << c.name;
  }
}

// Signed samples are kept as their raw bit patterns: 0x8000 stays 32768, not a negative intensity.
TEST_F(TiffReader, SignedSamplesLoadAsTheirCodes) {
  const std::vector<uint16_t> codes = {0, 1, 0x7FFF, 0x8000, 0xFFFF, 300, 2, 3};
  for (int bits : {8, 16})
    for (bool be : {false, true}) {
      TiffFixture f;
      f.big_endian = be;
      f.bits = uint16_t(bits);
      f.height = 1;
      f.sample_format = 2;
      std::vector<uint16_t> expected = codes;
      // In 8 bits each code is cut to a byte, so 0x7FFF becomes 255 and 300 becomes 44.
      if (bits == 8)
        for (auto& c : expected) c = uint8_t(c);
      f.samples = test::encode_samples(expected, bits, be);
      ASSERT_EQ(load(f.build()), 0) << bits << be;
      EXPECT_EQ(store.image_codes, expected) << bits << be;
      // Signed files use the same unsigned intensity law: the top code reads as 65535.
      EXPECT_EQ(store.intensity_table[0xFFFF], 65535.0);
      EXPECT_EQ(store.BytesPerPixel, bits / 8);
    }
}

// The strip's byte count covers 66 codes but the 8 x 2 image needs only 16; the rest must be
// ignored rather than overflow the image.
TEST_F(TiffReader, StripsLongerThanTheImageAreCapped) {
  TiffFixture f;
  f.height = 2;
  f.samples = test::encode_samples(ramp(16 + 50, 1), 16, false);
  f.extra = {{279, 4, 1, f.u32({uint32_t(f.samples.size())})}};
  ASSERT_EQ(load(f.build()), 0);
  EXPECT_EQ(store.image_codes, ramp(16, 1));
}

// Floating-point images.

TiffFixture float_fixture(const std::vector<float>& v, bool be, uint32_t rows_per_strip = 0) {
  TiffFixture f;
  f.big_endian = be;
  f.bits = 32;
  f.sample_format = 3;
  f.width = 4;
  // Four values per row; values past a multiple of four are dropped by the division.
  f.height = uint32_t(v.size() / 4);
  f.rows_per_strip = rows_per_strip;
  f.samples = test::encode_float_samples(v, be);
  return f;
}

// A float reads as code = value + 100, cut toward zero and clamped to 0..65535: 12.75 gives 112,
// -99.5 gives 0, 70000 gives 65535, so the intensity range is -100..65435.
TEST_F(TiffReader, FloatsAreClampedOffsetAndReported) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<float> v = {-250.0f, 70000.0f, 0.0f, 12.75f, nan, -100.0f, 65435.0f, -99.5f};
  const std::vector<uint16_t> codes = {0, 65535, 100, 112, 0, 0, 65535, 0};
  for (bool be : {false, true}) {
    ASSERT_EQ(load(float_fixture(v, be, 1).build()), 0);
    EXPECT_EQ(store.image_codes, codes) << be;
    // The counts are out of the 7 finite pixels, since the NaN is counted separately; -100 itself
    // is not below the range.
    EXPECT_EQ(log(), (LogLines{" read_tiff_file()", " read_tiff_float_file()", "minimum inten =-250. out of range",
                               " read_tiff_float_file() : 1 of 7 pixels lie below -100 and read as -100.",
                               " read_tiff_float_file() : 1 of 7 pixels lie above 65435 and read as 65435 (saturated).",
                               " read_tiff_float_file() : Pixels that hold no finite number: 1 (1 NaN, 0 +inf, 0 -inf); "
                               "integrations, statistics and searches leave them out."}));
    EXPECT_EQ(store.BytesPerPixel, 4);
    EXPECT_EQ(store.intensity_table[0], -100.0);
    EXPECT_EQ(store.intensity_table[112], 12.0);
    EXPECT_EQ(store.LinearSaturation, 65435);
    EXPECT_EQ(store.LinearMax, 65435);
    EXPECT_EQ(store.LinearMin, -100);
    EXPECT_EQ(store.LogMin, 0);
    EXPECT_DOUBLE_EQ(store.log_table[65535], 10000.0);
  }
}

// In-range floats add nothing after the two reader names; a NaN alone adds only the non-finite
// count, with no range lines.
TEST_F(TiffReader, FloatsInRangeLogNothingAndNaNAloneIsReported) {
  ASSERT_EQ(load(float_fixture({1, 2, 3, 4}, false).build()), 0);
  EXPECT_EQ(log(), (LogLines{" read_tiff_file()", " read_tiff_float_file()"}));
  ASSERT_EQ(load(float_fixture({1, std::numeric_limits<float>::quiet_NaN(), 3, 4}, false).build()), 0);
  EXPECT_EQ(log(), (LogLines{" read_tiff_file()", " read_tiff_float_file()",
                             " read_tiff_float_file() : Pixels that hold no finite number: 1 (1 NaN, 0 +inf, 0 -inf); "
                             "integrations, statistics and searches leave them out."}));
}

// NaN and the infinities are no intensities: they keep the codes of the range's ends for the
// display, are marked (in stored row order) and stay out of the statistics; finite values
// below the range are still clamped and reported. A finite image marks nothing.
TEST_F(TiffReader, FloatNonFinitePixelsAreMarkedAndLeftOutOfTheStatistics) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::vector<float> values;
    bool reverse;
    std::vector<uint16_t> codes;
    std::vector<uint8_t> marks;  // empty: none
    int32_t min, max;
    LogLines lines;  // after the two reader names
  };
  const std::string no_number = " read_tiff_float_file() : Pixels that hold no finite number: ";
  const std::string left_out = "; integrations, statistics and searches leave them out.";
  // In the reversed case the file rows {NaN,1,2,3} and {4,5,+inf,7} are stored second and first,
  // and the marks follow that stored order; with only NaN, no pixel counts, so the minimum stays
  // at the saturation 65435 and the maximum at 0.
  const Case cases[] = {
      {"finite", {10, 20, 5000, 30}, false, {110, 120, 5100, 130}, {}, 10, 5000, {}},
      {"+inf and NaN", {10, inf, 5000, nan}, false, {110, 65535, 5100, 0}, {0, 1, 0, 1}, 10, 5000,
       {no_number + "2 (1 NaN, 1 +inf, 0 -inf)" + left_out}},
      {"-inf beside a value below the range", {-inf, 20, -250, 30}, false, {0, 120, 0, 130}, {1, 0, 0, 0}, -100, 30,
       {"minimum inten =-250. out of range", " read_tiff_float_file() : 1 of 3 pixels lie below -100 and read as -100.",
        no_number + "1 (0 NaN, 0 +inf, 1 -inf)" + left_out}},
      {"rows reversed", {nan, 1, 2, 3, 4, 5, inf, 7}, true, {104, 105, 65535, 107, 0, 101, 102, 103},
       {0, 0, 1, 0, 1, 0, 0, 0}, 1, 7, {no_number + "2 (1 NaN, 1 +inf, 0 -inf)" + left_out}},
      {"nothing but NaN", {nan, nan, nan, nan}, false, {0, 0, 0, 0}, {1, 1, 1, 1}, 65435, 0,
       {no_number + "4 (4 NaN, 0 +inf, 0 -inf)" + left_out}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set per case, and put back to false once the loop ends.
    options.reverse_rows = c.reverse;
    ASSERT_EQ(load(float_fixture(c.values, false).build()), 0);
    EXPECT_EQ(store.image_codes, c.codes);
    EXPECT_EQ(store.non_finite, c.marks);
    EXPECT_EQ(store.LinearMin, c.min);
    EXPECT_EQ(store.LinearMax, c.max);
    LogLines lines = {" read_tiff_file()", " read_tiff_float_file()"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(log(), lines);
  }
  options.reverse_rows = false;
}

TEST_F(TiffReader, FloatReaderRefusesShortAndForeignLayouts) {
  // Four rows of four floats in strips of two rows need 64 bytes; cutting to 40 leaves the second
  // strip short.
  auto short_strip = float_fixture(std::vector<float>(16, 1.0f), false, 2);
  short_strip.samples.resize(40);
  EXPECT_EQ(load(short_strip.build()), 1);
  EXPECT_EQ(log(), (LogLines{" read_tiff_file()", " read_tiff_float_file()",
                             " read_tiff_float_file() : The strips hold fewer bytes than the image needs.",
                             "read_tiff_float_file: file open or memory allocate error"}));
  auto tiled = float_fixture(std::vector<float>(16, 1.0f), false);
  // Tag 324 holds tile offsets in TIFF, so the float reader refuses the file as tiled.
  tiled.extra = {{324, 4, 1, tiled.u32({8})}};
  EXPECT_EQ(load(tiled.build()), 1);
  EXPECT_EQ(log(), (LogLines{" read_tiff_file()", " read_tiff_float_file()",
                             " read_tiff_float_file() : Tiled images are not supported.", " tiff file error"}));
  // The record of the type test is used as given: a record without float samples is refused.
  TiffTags integer_tags;
  lines.clear();
  // Default tags give a 0 x 0 size, so the refusal comes from the size check; there is no
  // type-test line in this log.
  EXPECT_EQ(take(decode_tiff_float_image(float_fixture({1, 2, 3, 4}, false).build(), integer_tags, options)), 1);
  EXPECT_EQ(log(), (LogLines{" read_tiff_float_file()", " read_tiff_float_file() : Image size 0 x 0 is not supported.",
                             " tiff file error"}));
}

// Big-endian, one row per strip: the second file row 5..8 is stored first, at codes 105..108.
TEST_F(TiffReader, FloatRowsAreReversedLikeIntegerRows) {
  options.reverse_rows = true;
  ASSERT_EQ(load(float_fixture({1, 2, 3, 4, 5, 6, 7, 8}, true, 1).build()), 0);
  EXPECT_EQ(store.image_codes, (std::vector<uint16_t>{105, 106, 107, 108, 101, 102, 103, 104}));
}

// With tag 279 left out, the only strip runs from its offset to the end of the file; cutting the
// samples to 30 bytes leaves fewer than the 32 the 8 x 2 image needs.
TEST_F(TiffReader, WithoutByteCountsAStripRunsToTheEndOfTheFile) {
  TiffFixture f;
  f.height = 2;
  f.samples = test::encode_samples(ramp(16, 3), 16, false);
  f.omit = {279};
  ASSERT_EQ(load(f.build()), 0);
  EXPECT_EQ(store.image_codes, ramp(16, 3));
  f.samples.resize(30);
  EXPECT_EQ(load(f.build()), 1);
  EXPECT_EQ(log().back(), " tiff file error");
}

// GEL images.

TiffFixture gel_fixture(uint32_t format, uint32_t num, uint32_t den, const std::string& info, int bits = 16) {
  TiffFixture f;
  // The bits apply to both the header and the encoded samples, so 8-bit GEL files stay consistent.
  f.bits = uint16_t(bits);
  f.height = 2;
  // Codes 0, 50, .. 750 over the 8 x 2 image.
  f.samples = test::encode_samples(ramp(16, 50), bits, false);
  // Tag 33445 holds the data format as a LONG and 33446 the scale as a RATIONAL numerator and
  // denominator.
  f.extra = {{33445, 4, 1, f.u32({format})}, {33446, 5, 1, f.u32({num, den})}};
  // The ASCII count includes the terminating NUL added on the next line; empty info writes no tag
  // at all.
  if (!info.empty()) f.extra.push_back({33449, 2, uint32_t(info.size() + 1), std::vector<uint8_t>(info.begin(), info.end())});
  if (!info.empty()) f.extra.back().value.push_back(0);
  return f;
}

// Format 2 squares the code and scales it: code 100 gives 100 * 100 / 4 = 2500; the info text is
// split at its CR LF into separate log lines.
TEST_F(TiffReader, GelSquareRootLawAndTagLog) {
  ASSERT_EQ(read_gel(gel_fixture(2, 1, 4, "Sample A\r\nlane 3").build()), 0);
  EXPECT_EQ(log(), (LogLines{" read_gel_file()", "Squary root data format", "Scale Factor =1/4=0.25",
                                              "----------Sample Info begin----------", "Sample A", "lane 3",
                                              "----------Sample Info end----------"}));
  EXPECT_EQ(store.intensity_table[100], 2500.0);
  EXPECT_EQ(store.LinearSaturation, round_saturated(65535.0 * 65535.0 / 4));
  EXPECT_DOUBLE_EQ(store.log_table[65535], 10000.0);
  // 750 * 750 / 4 = 140625.
  EXPECT_EQ(store.LinearMax, 750 * 750 / 4);  // codes 0, 50, .. 750
  EXPECT_EQ(store.LinearMin, 0);
}

// A zero denominator is logged and used as scale 1, so format 1 maps code 100 to 100 and saturates
// at 65535.
TEST_F(TiffReader, GelLinearFormatAndZeroDenominator) {
  ASSERT_EQ(read_gel(gel_fixture(1, 3, 0, "ab").build()), 0);
  EXPECT_EQ(log(), (LogLines{" read_gel_file()", "Linear data format", "Scale Factor =3/0=1",
                                              "----------Sample Info begin----------", "ab",
                                              "----------Sample Info end----------"}));
  EXPECT_EQ(store.intensity_table[100], 100.0);
  EXPECT_EQ(store.LinearSaturation, 65535);
}

TEST_F(TiffReader, GelGuardsItsScales) {
  // Scale 1: the saturation 65535^2 does not fit Int32 and is clamped.
  ASSERT_EQ(read_gel(gel_fixture(2, 1, 1, "").build()), 0);
  // 65535 * 65535 is about 4.29e9, past the Int32 maximum of about 2.15e9.
  EXPECT_EQ(store.LinearSaturation, std::numeric_limits<int32_t>::max());
  // 8 bits with a tiny scale: ln I(255) <= 0 would divide by zero or flip signs.
  ASSERT_EQ(read_gel(gel_fixture(2, 1, 1000000, "", 8).build()), 0);
  // 255 * 255 / 1000000 is about 0.065, whose logarithm is negative, so the whole log table is 0.
  for (int c : {0, 1, 100, 255}) EXPECT_EQ(store.log_table[c], 0.0) << c;
  // Scale 0: every intensity is 0.
  ASSERT_EQ(read_gel(gel_fixture(2, 0, 5, "").build()), 0);
  // A zero numerator makes every intensity 0, so both the log table and the maximum stay 0.
  EXPECT_EQ(store.log_table[65535], 0.0);
  EXPECT_EQ(store.LinearMax, 0);
}

TEST_F(TiffReader, GelErrors) {
  // "GEL" and five zero bytes fail before any format line is logged.
  EXPECT_EQ(read_gel({'G', 'E', 'L', 0, 0, 0, 0, 0}), 1);
  EXPECT_EQ(log(), (LogLines{" read_gel_file()", " gel file error."}));
  // The format and scale lines appear before the size check refuses width 0.
  auto f = gel_fixture(2, 1, 4, "");
  f.width = 0;
  EXPECT_EQ(read_gel(f.build()), 1);
  EXPECT_EQ(log(), (LogLines{" read_gel_file()", "Squary root data format", "Scale Factor =1/4=0.25",
                             " read_gel_file() : Image size 0 x 2 is not supported.", " gel file error."}));
}

// An image of several lanes of rows decodes to the same codes and statistics on any number of
// threads, in either byte order and row order, whether its law lets the statistics come from
// the lowest and highest code (TIFF) or needs the set of codes present (square-root GEL).
TEST_F(TiffReader, ImagesDecodedInLanesGiveTheCodesAndStatisticsOfOnePass) {
  constexpr uint32_t kSide = 1100;  // 1.2 million pixels: four lanes
  std::mt19937 rng(5);
  std::vector<uint16_t> codes(size_t(kSide) * kSide);
  // Codes 3000..22999, with a single 40000 at row 707, column 77, which only the statistics
  // reveal, since the grid check skips that row.
  for (uint16_t& c : codes) c = uint16_t(3000 + rng() % 20000);
  codes[777777] = 40000;
  struct Case {
    bool gel, big_endian, reverse;
    int threads;
  };
  const Case cases[] = {{false, false, false, 1}, {false, false, false, 3}, {false, true, true, 4},
                        {true, false, false, 1},  {true, false, true, 3}};
  // The destructor resets the thread count to 0 even when an ASSERT leaves the test early.
  struct DefaultThreadsAfter {
    ~DefaultThreadsAfter() { set_worker_threads(0); }
  } restore;
  for (const Case& k : cases) {
    set_worker_threads(k.threads);
    // The GEL case uses the square-root law with scale 1/7, whose statistics need the set of codes
    // present and not just the lowest and highest.
    TiffFixture f = k.gel ? gel_fixture(2, 1, 7, "") : TiffFixture{};
    f.big_endian = k.big_endian;
    f.width = f.height = kSide;
    f.rows_per_strip = 64;
    f.samples = test::encode_samples(codes, 16, k.big_endian);
    options.reverse_rows = k.reverse;
    ASSERT_EQ(k.gel ? read_gel(f.build()) : read_tiff(f.build()), 0) << k.threads;
    // Every 99th row and 7th column is checked, mapping stored row y to file row kSide - 1 - y
    // when reversed.
    for (uint32_t y = 0; y < kSide; y += 99)
      for (uint32_t x = 0; x < kSide; x += 7)
        ASSERT_EQ(store.image_codes[x + kSide * y], codes[x + kSide * (k.reverse ? kSide - 1 - y : y)]) << k.threads;
    // A copy is rescanned in one pass; the statistics gathered across lanes must equal it.
    ImageData one_pass = store;
    scan_statistics(one_pass);
    EXPECT_EQ(store.LinearMax, one_pass.LinearMax) << k.gel << k.threads;
    EXPECT_EQ(store.LinearMin, one_pass.LinearMin) << k.gel << k.threads;
    EXPECT_EQ(store.LogMax, one_pass.LogMax) << k.gel << k.threads;
    EXPECT_EQ(store.LogMin, one_pass.LogMin) << k.gel << k.threads;
    // The 40000 code gives 40000 * 40000 / 7, rounded, under the GEL law.
    EXPECT_EQ(store.LinearMax, k.gel ? round_saturated(40000.0 * 40000.0 / 7) : 40000) << k.threads;
  }
}

// The writer.

class TiffWriter : public TiffReader {
protected:
  // A background image of the given codes with the size of the fixture.
  ImageData image_of(const std::vector<uint16_t>& codes, int w, int h) {
    // Two bytes per pixel whatever the source file's depth; the writer converts to the file's
    // sample size.
    ImageData s;
    s.set_size(w, h, 2);
    s.image_codes.assign(codes.begin(), codes.end());
    return s;
  }
};

// Each source has zero samples of the given depth and byte order in strips of two rows; the
// written copy is read back with the integer reader.
TEST_F(TiffWriter, WritesIntoTheStripsOfACopyInTheFilesByteOrder) {
  const auto codes = ramp(8 * 5, 997, 3);
  for (bool be : {false, true})
    for (int bits : {8, 16}) {
      TiffFixture f;
      f.big_endian = be;
      f.bits = uint16_t(bits);
      f.height = 5;
      f.rows_per_strip = 2;
      f.samples.assign(size_t(8 * 5 * bits / 8), 0);
      const auto source = put(f.build(), "src.tif");
      // One target name per byte order and depth, so no run reads another's file.
      const auto target = dir.file(std::string("out") + (be ? "m" : "i") + std::to_string(bits) + ".tif");
      const WriteResult written = save_tiff_file(image_of(codes, 8, 5), source, target, false);
      ASSERT_TRUE(written.ok);
      EXPECT_EQ(written.lines, (LogLines{" save_tiff_file()"}));
      ASSERT_EQ(read_tiff(test::read_bytes(target)), 0);
      std::vector<uint16_t> expected = codes;
      // An 8-bit file takes codes above 255 as 255; ramp(40, 997, 3) leaves only code 3 below
      // that.
      if (bits == 8)
        for (auto& c : expected) c = std::min<uint16_t>(c, 255);
      EXPECT_EQ(store.image_codes, expected) << be << bits;
    }
}

// Read with rows reversed and saved with the flip flag, the image's codes go back to file order,
// so the output equals the source byte for byte.
TEST_F(TiffWriter, FlipsReversedRowsBack) {
  TiffFixture f;
  f.height = 3;
  f.samples = test::encode_samples(ramp(24, 11), 16, false);
  const auto source = put(f.build(), "src.tif");
  options.reverse_rows = true;
  ASSERT_EQ(read_tiff(f.build()), 0);
  ASSERT_TRUE(save_tiff_file(store, source, dir.file("out.tif"), true).ok);
  EXPECT_EQ(test::read_bytes(dir.file("out.tif")), test::read_bytes(source));
}

// The existing target is 8 x 6 while the image is 8 x 4: the save is refused and the target's
// bytes stay as they were.
TEST_F(TiffWriter, KeepsAnExistingTargetsHeaderAndRefusesAnotherSize) {
  TiffFixture small;
  small.samples.assign(64, 0);
  TiffFixture big = small;
  big.height = 6;
  big.samples.assign(96, 0);
  const auto source = put(small.build(), "src.tif");
  const auto target = put(big.build(), "out.tif");
  const auto before = test::read_bytes(target);
  const ImageData image = image_of(ramp(32, 1), 8, 4);
  const WriteResult refused = save_tiff_file(image, source, target, false);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.lines, (LogLines{" save_tiff_file()", "save tiff file error"}));
  EXPECT_EQ(test::read_bytes(target), before);
  // A source that is not a TIFF file and no target: nothing is written.
  EXPECT_FALSE(save_tiff_file(image, put({1, 2, 3}, "bad.tif"), dir.file("new.tif"), false).ok);
  EXPECT_FALSE(file_exists(dir.file("new.tif")));
}

}  // namespace
}  // namespace kestrin
