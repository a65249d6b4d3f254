// TIFF fixture builder: header, IFD, out-of-line values, then the strips.
#include "support/tiff_fixture.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace kestrin::test {
namespace {

// Serializes a TiffFixture into a TIFF: an 8-byte header pointing at one IFD at offset 8, the
// entries sorted by tag, values over four bytes placed after the IFD, then the sample bytes. build
// computes the strips and their byte counts, merges the extra tags and drops the omitted ones,
// then patches the strip offsets once the data position is known.
void put(std::vector<uint8_t>& out, uint32_t v, int size, bool be) {
  // Only the low `size` bytes of v are written: put(out, 0x1234, 2, false) appends 34 12, and with
  // be true 12 34.
  for (int i = 0; i < size; ++i) out.push_back(uint8_t(v >> (8 * (be ? size - 1 - i : i))));
}

void patch32(std::vector<uint8_t>& out, size_t pos, uint32_t v, bool be) {
  for (int i = 0; i < 4; ++i) out[pos + i] = uint8_t(v >> (8 * (be ? 3 - i : i)));
}

}  // namespace

std::vector<uint8_t> TiffFixture::u16(std::initializer_list<uint16_t> v) const {
  std::vector<uint8_t> out;
  for (auto x : v) put(out, x, 2, big_endian);
  return out;
}

std::vector<uint8_t> TiffFixture::u32(std::initializer_list<uint32_t> v) const {
  std::vector<uint8_t> out;
  for (auto x : v) put(out, x, 4, big_endian);
  return out;
}

std::vector<uint8_t> TiffFixture::build() const {
  // A rows_per_strip of 0 means one strip of all rows, and at least 1, so the division below never
  // divides by zero.
  const uint32_t rps = rows_per_strip == 0 ? std::max<uint32_t>(height, 1) : rows_per_strip;
  const uint32_t strips = height == 0 ? 1 : (height + rps - 1) / rps;
  // Fewer than 8 bits count as a whole byte per pixel; width 8 at 16 bits gives 16 bytes a row.
  const size_t row_bytes = size_t(width) * std::max<uint16_t>(bits, 8) / 8;
  std::vector<uint32_t> counts;
  for (uint32_t s = 0; s < strips; ++s) {
    // Rows in strip s, capped at the rows left: height 5 with rps 2 gives 2, 2 and 1; each byte
    // count is also capped at the sample bytes supplied.
    const size_t rows = std::min<size_t>(rps, height - std::min(height, s * rps));
    counts.push_back(uint32_t(std::min(rows * row_bytes, samples.size())));
  }
  const auto size_entry = [&](uint16_t tag, uint32_t v) {
    return long_sizes ? TiffFixtureEntry{tag, 4, 1, u32({v})} : TiffFixtureEntry{tag, 3, 1, u16({uint16_t(v)})};
  };
  const auto strip_array = [&](uint16_t tag, const std::vector<uint32_t>& v) {
    // Type 3 is SHORT and 4 is LONG; the StripOffsets array starts as zeros and is patched once
    // the data position is known.
    TiffFixtureEntry e{tag, uint16_t(short_strip_arrays ? 3 : 4), uint32_t(v.size()), {}};
    for (auto x : v) put(e.value, x, short_strip_arrays ? 2 : 4, big_endian);
    return e;
  };
  std::vector<TiffFixtureEntry> entries = {
      size_entry(256, width), size_entry(257, height), {258, 3, 1, u16({bits})}, {259, 3, 1, u16({1})},
      {262, 3, 1, u16({1})},  strip_array(273, std::vector<uint32_t>(strips, 0)), {277, 3, 1, u16({1})},
      {278, 4, 1, u32({rps})}, strip_array(279, counts)};
  if (sample_format != 0) entries.push_back({339, 3, 1, u16({sample_format})});
  for (const auto& e : extra) {
    // An extra entry replaces any entry with its tag, so a test can give its own value for a tag
    // the builder writes.
    std::erase_if(entries, [&](const TiffFixtureEntry& x) { return x.tag == e.tag; });
    entries.push_back(e);
  }
  std::erase_if(entries, [&](const TiffFixtureEntry& x) { return std::count(omit.begin(), omit.end(), x.tag) > 0; });
  std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.tag < b.tag; });

  std::vector<uint8_t> out = {uint8_t(big_endian ? 'M' : 'I'), uint8_t(big_endian ? 'M' : 'I')};
  put(out, 42, 2, big_endian);
  put(out, 8, 4, big_endian);
  const size_t ifd_size = 2 + 12 * entries.size() + 4;
  size_t extra_pos = 8 + ifd_size;
  size_t offsets_field = 0;
  const bool own_offsets = std::none_of(extra.begin(), extra.end(), [](auto& e) { return e.tag == 273; });
  std::vector<uint8_t> extras;
  put(out, uint32_t(entries.size()), 2, big_endian);
  for (const auto& e : entries) {
    put(out, e.tag, 2, big_endian);
    put(out, e.type, 2, big_endian);
    put(out, e.count, 4, big_endian);
    const size_t field = out.size();
    if (e.value.size() <= 4) {
      out.insert(out.end(), e.value.begin(), e.value.end());
      // Values of four bytes or less sit inline, padded with zeros to the four-byte field.
      out.resize(field + 4, 0);
    } else {
      put(out, uint32_t(extra_pos + extras.size()), 4, big_endian);
      extras.insert(extras.end(), e.value.begin(), e.value.end());
      // Out-of-line values start on even offsets, keeping TIFF's word alignment.
      if (extras.size() % 2) extras.push_back(0);
    }
    // Noted only for the builder's own offsets array; when a test supplies or omits tag 273,
    // offsets_field stays 0 and nothing is patched.
    if (own_offsets && e.tag == 273 && e.type == (short_strip_arrays ? 3 : 4) && e.count == strips) offsets_field = field;
  }
  put(out, 0, 4, big_endian);
  out.insert(out.end(), extras.begin(), extras.end());
  const size_t data_pos = out.size();
  out.insert(out.end(), samples.begin(), samples.end());
  // Fill in the strip offsets now that the data position is known.
  if (offsets_field != 0) {
    const size_t elem = short_strip_arrays ? 2 : 4;
    // Up to two SHORTs or one LONG fit in the field itself; otherwise the field holds the array's
    // offset, read back in the file's byte order.
    const bool inline_values = strips * elem <= 4;
    size_t pos = inline_values ? offsets_field : 0;
    if (!inline_values) {
      pos = 0;
      for (int i = 0; i < 4; ++i) pos |= size_t(out[offsets_field + (big_endian ? 3 - i : i)]) << (8 * i);
    }
    for (uint32_t s = 0; s < strips; ++s) {
      // Each strip starts a whole strip of rows after the one before: data at 200, rps 2 and
      // 16-byte rows give 200, 232 and 264.
      const uint32_t v = uint32_t(data_pos + size_t(s) * rps * row_bytes);
      if (elem == 4) patch32(out, pos + 4 * s, v, big_endian);
      else for (int i = 0; i < 2; ++i) out[pos + 2 * s + i] = uint8_t(v >> (8 * (big_endian ? 1 - i : i)));
    }
  }
  return out;
}

std::vector<uint8_t> encode_samples(const std::vector<uint16_t>& codes, int bits, bool big_endian) {
  std::vector<uint8_t> out;
  for (auto c : codes) put(out, c, bits / 8, big_endian);
  return out;
}

std::vector<uint8_t> encode_float_samples(const std::vector<float>& values, bool big_endian) {
  std::vector<uint8_t> out;
  for (float f : values) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    put(out, u, 4, big_endian);
  }
  return out;
}

std::vector<uint8_t> float_tiff(const std::vector<float>& values, uint32_t width, uint32_t height) {
  TiffFixture f;
  f.width = width;
  f.height = height;
  f.bits = 32;
  f.sample_format = 3;
  f.samples = encode_float_samples(values, false);
  return f.build();
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

}  // namespace kestrin::test
